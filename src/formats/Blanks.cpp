#include "formats/Blanks.h"

#include <cstring>

#include "support/SixteenBytes.h"

namespace vardelk {

std::uint16_t RemoveBlanksFrom(unsigned char* line, std::size_t first, std::uint16_t length) {
  unsigned char* const end = line + length;
  unsigned char* write = line + first;
  for (const unsigned char* read = write; read < end; ++read) {
    if (*read != ' ') *write++ = *read;
  }
  return static_cast<std::uint16_t>(write - line);
}

namespace {

// The first place i from `from` (at least 1) on where line[i - 1] and line[i]
// are both blanks, `length` for none; sixteen places at a time, into the pad.
std::uint16_t FirstDoubleBlank(const unsigned char* line, std::size_t from, std::size_t length) {
  for (std::size_t i = from; i < length; i += SixteenBytes::kCount) {
    const std::size_t left = length - i;
    const std::uint32_t pairs =
        SixteenBytes(line + i - 1).Of(' ') & SixteenBytes(line + i).Of(' ') &
        PlacesBelow(left < SixteenBytes::kCount ? static_cast<int>(left) : SixteenBytes::kCount);
    if (pairs != 0) return static_cast<std::uint16_t>(i + __builtin_ctz(pairs));
  }
  return static_cast<std::uint16_t>(length);
}

}  // namespace

// The text between runs of two or more blanks moves down as a whole, each run
// leaving its first blank.
std::uint16_t CollapseBlanks(unsigned char* line, std::uint16_t length) {
  std::uint16_t write = FirstDoubleBlank(line, 1, length);
  std::uint16_t read = write;
  while (read < length) {
    while (read < length && line[read] == ' ') ++read;
    if (read == length) break;
    const std::uint16_t next = FirstDoubleBlank(line, read + std::size_t{1}, length);
    std::memmove(line + write, line + read, next - read);
    write = static_cast<std::uint16_t>(write + next - read);
    read = next;
  }
  return write;
}

bool HasNonBlank(const unsigned char* line, std::uint16_t length) {
  for (std::uint16_t i = 0; i < length; ++i) {
    if (line[i] != ' ') return true;
  }
  return false;
}

bool IsKeywordLine(const unsigned char* line, std::uint16_t length, const char* keyword) {
  const auto* k = reinterpret_cast<const unsigned char*>(keyword);
  for (std::uint16_t i = 0; i < length; ++i) {
    if (line[i] == ' ') continue;
    if (*k == 0 || line[i] != *k) return false;
    ++k;
  }
  return *k == 0;
}

bool IsKeywordLine(const TString& line, const char* keyword) {
  return IsKeywordLine(line.string, static_cast<std::uint16_t>(std::strlen(line.GetBuffer())),
                       keyword);
}

}  // namespace vardelk
