#pragma once

#include <cstddef>
#include <cstdint>

#include "support/SixteenBytes.h"
#include "support/TString.h"

namespace vardelk {

// The blank rules of the line handlers, on a line's bytes in place.

// RemoveBlanks from line[first], its first blank, on: the characters after
// it move down one by one.
std::uint16_t RemoveBlanksFrom(unsigned char* line, std::size_t first, std::uint16_t length);

// Leaves every blank out of line[0, length), which has a pad (16 bytes past
// it that may be read); returns the length left. The first blank is looked
// for sixteen bytes at a time.
[[gnu::always_inline]] inline std::uint16_t RemoveBlanks(unsigned char* line,
                                                         std::uint16_t length) {
  for (std::size_t first = 0; first < length; first += SixteenBytes::kCount) {
    const std::uint32_t blanks = SixteenBytes(line + first).Of(' ');
    if (blanks == 0) continue;
    first += static_cast<std::size_t>(__builtin_ctz(blanks));
    return first < length ? RemoveBlanksFrom(line, first, length) : length;
  }
  return length;
}
// Turns every run of blanks in line[0, length), which has a pad, into one
// blank; returns the length left.
std::uint16_t CollapseBlanks(unsigned char* line, std::uint16_t length);
// Whether line[0, length) holds a character other than a blank.
bool HasNonBlank(const unsigned char* line, std::uint16_t length);

// True when `line` with its blanks left out is exactly `keyword`.
bool IsKeywordLine(const unsigned char* line, std::uint16_t length, const char* keyword);
bool IsKeywordLine(const TString& line, const char* keyword);

}  // namespace vardelk
