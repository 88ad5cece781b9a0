#pragma once

// The properties that every reading of every input must have, checked by the
// libFuzzer targets. A property that fails prints what broke on standard
// error and aborts, so libFuzzer keeps the input as a crash file.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formats/NetlistFormat.h"
#include "model/Netlist.h"

namespace vardelk::fuzz {

// Prints the broken property and the details, then aborts.
[[noreturn]] void Fail(const char* property, const std::string& details);
inline void Require(bool holds, const char* property, const std::string& details = "") {
  if (!holds) Fail(property, details);
}

// Reads `bytes` as a file of format `format` into `list`; checks that the
// result and the fault agree.
std::int16_t ReadText(netlist& list, NetlistFormat format, const std::string& bytes);

// A value copy of what a netlist holds, to compare readings with each other.
struct PinText {
  std::string device;
  std::string namepin;
  bool operator==(const PinText& other) const {
    return device == other.device && namepin == other.namepin;
  }
  bool operator<(const PinText& other) const {
    return device != other.device ? device < other.device : namepin < other.namepin;
  }
};
struct NetText {
  std::string name;
  std::vector<PinText> pins;
  int tag;
};
// A value text, shared by the entries of one statement as the netlist's
// entries share it, so that a snapshot takes no more memory than the
// netlist; compared by its bytes.
class SharedText {
 public:
  explicit SharedText(std::shared_ptr<const std::string> text) : text_(std::move(text)) {}
  const std::string& Str() const { return *text_; }
  bool operator==(const SharedText& other) const {
    return text_ == other.text_ || *text_ == *other.text_;
  }
  bool operator!=(const SharedText& other) const { return !(*this == other); }

 private:
  std::shared_ptr<const std::string> text_;
};
struct EntryText {
  SharedText comp;
  std::string name;
};
struct Snapshot {
  std::vector<EntryText> entries;
  std::vector<NetText> nets;
};
Snapshot TakeSnapshot(const netlist& list);
// The nets and entries as lines, for the failure messages.
std::string Describe(const Snapshot& snapshot);

// The container's invariants, and what every reader guarantees about the
// bytes of names and pins (those of a KiCad netlist, read from quoted
// atoms, may hold "%": see IsReadableByte).
void CheckInvariants(const netlist& list, NetlistFormat format = NetlistFormat::kAlt);

// What a fault says about the lines of the input: no fault means every line
// fits a string; kLineTooLong means some line does not.
void CheckFaultAgainstLines(const netlist& list, const std::string& bytes);

// The netlist written as ALT text and read back.
void CheckAltRoundTrip(const netlist& list);

// A line one character too long stops the reader with kLineTooLong; a line
// of the largest length does not.
void CheckLineLimit(NetlistFormat format);

// Two readings of `bytes` compare equal, every net tagged, both ways round
// and with the nets and pins of one reading in reverse order.
void CheckSecondReading(NetlistFormat format, const std::string& bytes);

// Two ALT texts compared: the result, tags and pin orders against the direct
// walk and a count of pin multisets, and the same result with the nets in
// another order.
void CheckComparison(const std::string& first, const std::string& second);

// The reader builds the same nets and entries, with the same result and
// fault, as the literal reading that hands each line of the input to the
// format's line handlers as a string (ReadingByHandlers.h).
void CheckLineHandlers(NetlistFormat format, const std::string& bytes);

// The KiCad reader builds the same nets and entries, with the same result
// and fault, as the literal reading that places each list by the path of
// heads above it (KicadByPaths.h).
void CheckKicadByPaths(const std::string& bytes);

// A KiCad reading that makes the comparison's keys while it adds each net
// makes those of the net's pins.
void CheckKicadKeys(const std::string& bytes);

// An atom of 65534 characters is read, bare or quoted; one character more
// stops the KiCad reader with kKicadAtomTooLong.
void CheckAtomLimit();

// Everything a single-file target checks for one input.
void CheckReader(NetlistFormat format, const std::uint8_t* data, std::size_t size);

}  // namespace vardelk::fuzz
