#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "model/Netlist.h"
#include "support/Limits.h"
#include "support/SixteenBytes.h"

namespace vardelk {

// The statement that the line handlers gather over one or more lines: its
// name and its item text, each item followed by one blank. It is held in
// buffers of the longest statement, so that gathering a line costs one copy
// and no new block. It starts as the netlist's namenet and onenet hold it
// and goes back there with HandOver, so that the netlist is left as the line
// handlers leave it. Both buffers have a line's pad past the longest
// statement.
class Statement {
 public:
  explicit Statement(netlist& list);
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // The length of the item text gathered.
  std::uint16_t Length() const { return length_; }
  // Appends text[0, count), which has a line's pad past it, and one blank to
  // the item text; false, with list.fault set, when the statement would grow
  // past the string limit.
  [[gnu::always_inline]] bool Gather(const unsigned char* text, std::uint16_t count) {
    if (static_cast<unsigned>(length_) + count + 1 > kMaxStringLength) return TooLong();
    CopyPadded(text_.get() + length_, text, count);
    text_[length_ + count] = ' ';
    length_ = static_cast<std::uint16_t>(length_ + count + 1);
    PadText();
    return true;
  }
  // The item text becomes text[0, count).
  void Assign(const unsigned char* text, std::uint16_t count);
  void Clear() { length_ = 0; }
  // The name becomes text[0, count).
  void AssignName(const unsigned char* text, std::uint16_t count);
  // The name becomes the type text text[0, count) with a blank on either
  // side; count + 2 is at most kMaxStringLength.
  void AssignTypeName(const unsigned char* text, std::uint16_t count);
  // The name's first character, when it is ".", becomes a blank.
  void LeadingDotToBlank();

  // The records of the statement, named by the name without its blanks
  // (which the name then keeps): the net or the component entries of its
  // item text, which is then empty.
  void AddNet();
  void AddComp();
  // The same for the item text piece[0, count) while nothing is gathered.
  void AddNetOf(const unsigned char* piece, std::uint16_t count);
  void AddCompOf(const unsigned char* piece, std::uint16_t count);

  // Leaves the name in namenet and the item text in onenet.
  void HandOver();

 private:
  // Copies from[0, count) to `to` sixteen bytes at a time, reading and
  // writing up to 15 bytes into the pads of both.
  static void CopyPadded(unsigned char* to, const unsigned char* from, std::size_t count) {
    for (std::size_t i = 0; i < count; i += kTextPad) std::memcpy(to + i, from + i, kTextPad);
  }
  // Zero bytes in the pads past the texts, so that every byte a look at them
  // reads is one that was written.
  void PadText() { std::memset(text_.get() + length_, 0, kTextPad); }
  void PadName() { std::memset(name_.get() + nameLength_, 0, kTextPad); }
  // Sets the fault of a statement too long; false.
  bool TooLong();
  void DropNameBlanks();

  netlist& list_;
  std::unique_ptr<unsigned char[]> text_;
  std::unique_ptr<unsigned char[]> name_;
  std::uint16_t length_;
  std::uint16_t nameLength_;
};

}  // namespace vardelk
