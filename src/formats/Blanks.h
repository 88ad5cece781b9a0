#pragma once

#include <cstdint>

#include "support/TString.h"

namespace vardelk {

// The blank rules of the line handlers, on a line's bytes in place.

// Leaves every blank out of line[0, length), which has a pad (16 bytes past
// it that may be read); returns the length left.
std::uint16_t RemoveBlanks(unsigned char* line, std::uint16_t length);
// Turns every run of blanks in line[0, length), which has a pad, into one
// blank; returns the length left.
std::uint16_t CollapseBlanks(unsigned char* line, std::uint16_t length);
// Whether line[0, length) holds a character other than a blank.
bool HasNonBlank(const unsigned char* line, std::uint16_t length);

// True when `line` with its blanks left out is exactly `keyword`.
bool IsKeywordLine(const unsigned char* line, std::uint16_t length, const char* keyword);
bool IsKeywordLine(const TString& line, const char* keyword);

}  // namespace vardelk
