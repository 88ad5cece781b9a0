#pragma once

#include <cstddef>
#include <cstdint>

#include "support/SixteenBytes.h"

namespace vardelk {

// The line at the start of a text when it lies whole, with its line feed,
// within the text's first 16 bytes, looked at all at once: where its bytes of
// a kind stand, and the line upper-cased in one step. Most lines of a netlist
// are that short.
class ShortLine {
 public:
  static constexpr std::size_t kWidth = SixteenBytes::kCount;

  // The first 16 bytes of a text that holds at least that many.
  explicit ShortLine(const unsigned char* text) : bytes_(text) {
    const std::uint32_t feeds = bytes_.Of('\n');
    length_ = feeds == 0 ? 0 : static_cast<std::uint16_t>(__builtin_ctz(feeds));
    found_ = feeds != 0;
  }

  // Whether the line feed is among the 16 bytes.
  bool Found() const { return found_; }
  // The characters before the line feed.
  std::uint16_t Length() const { return length_; }
  // The places in the line of any of the bytes of `set`, bit i for its
  // character i.
  template <int N>
  std::uint32_t Of(const unsigned char (&set)[N]) const {
    return bytes_.Of(set) & PlacesBelow(length_);
  }
  std::uint32_t Of(unsigned char c) const { return bytes_.Of(c) & PlacesBelow(length_); }
  // The places in the line of the bytes below `c` (at most 0x7F) and of those
  // from 0x80 up.
  std::uint32_t BelowOrHigh(unsigned char c) const {
    return bytes_.BelowOrHigh(c) & PlacesBelow(length_);
  }
  // Puts the 16 bytes at `to`, the letters a to z upper-cased; the line is the
  // first Length() of them.
  void PutUpper(unsigned char* to) const { bytes_.PutUpper(to); }

 private:
  SixteenBytes bytes_;
  std::uint16_t length_;
  bool found_;
};

}  // namespace vardelk
