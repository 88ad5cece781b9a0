#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/Netlist.h"

namespace vardelk {

// One text of a KiCad list as the model takes it: an atom without the bytes
// that no text of the model holds. A name or value loses its blanks and
// control characters (the bytes 0x00 to 0x20); an item (a reference or a
// pin) loses the item separators too. The text has a pad past it.
class KicadText {
 public:
  KicadText();
  void Clear();
  void Take(const unsigned char* atom, std::uint16_t length, bool item);
  const unsigned char* Text() const { return bytes_.get(); }
  std::uint16_t Length() const { return length_; }

 private:
  std::unique_ptr<unsigned char[]> bytes_;
  std::uint16_t length_ = 0;
};

// The records of a KiCad netlist as its lists end: a component entry for
// each (comp ...) with a reference, a net for each (net ...) of two nodes or
// more, a pin REF/PIN for each (node ...). A list's texts start empty when
// it starts; a (ref ...), (value ...), (name ...) or (pin ...) list gives its
// text its first atom, or none when it has no atom, in place of what an
// earlier one gave. Limits met set list.fault.
class KicadRecords {
 public:
  explicit KicadRecords(netlist& list) : list_(list) {}
  KicadRecords(const KicadRecords&) = delete;
  KicadRecords& operator=(const KicadRecords&) = delete;

  void StartComp();
  void EndComp();
  void StartNet();
  void EndNet();
  void StartNode();
  void EndNode();

  KicadText compRef;
  KicadText compValue;
  KicadText netName;
  KicadText nodeRef;
  KicadText nodePin;

 private:
  netlist& list_;
  // The pins of the net being read: their keys one after the other (and a
  // pad once the net ends), where each starts and where its separator
  // stands.
  std::vector<unsigned char> keyBytes_;
  std::vector<std::size_t> keyStarts_;
  std::vector<KeyedPin> keys_;
};

}  // namespace vardelk
