#include "formats/LineSource.h"

#include <cstring>

namespace vardelk {

namespace {

// A line of any length, its comment cut and its letters upper-cased in place;
// returns the length left.
std::uint16_t PreparedLength(unsigned char* line, std::uint16_t length) {
  const void* comment = std::memchr(line, '%', length);
  if (comment != nullptr) {
    length = static_cast<std::uint16_t>(static_cast<const unsigned char*>(comment) - line);
  }
  UpperCase(line, length);
  return length;
}

}  // namespace

bool NextLine(TextIn& in, netlist& list, TString& line) {
  if (list.fault != kNoFault) return false;
  if (!(in >> line)) return false;
  PrepareLine(line);
  return true;
}

bool NextLine(LineScanner& lines, netlist& list, unsigned char** line, std::uint16_t* length) {
  if (list.fault != kNoFault) return false;
  if (!lines.Next(line, length)) return false;
  constexpr std::uint16_t kShort = 16;
  if (*length < kShort) {
    // One pass over a short line.
    unsigned char* const text = *line;
    for (std::uint16_t i = 0; i < *length; ++i) {
      const unsigned char c = text[i];
      if (c == '%') {
        *length = i;
        break;
      }
      if (c >= 'a' && c <= 'z') text[i] = static_cast<unsigned char>(c - 'a' + 'A');
    }
    return true;
  }
  *length = PreparedLength(*line, *length);
  return true;
}

bool NextLineWithoutBlanks(LineScanner& lines, netlist& list, unsigned char** line,
                           std::uint16_t* length) {
  if (list.fault != kNoFault) return false;
  if (!lines.Next(line, length)) return false;
  constexpr std::uint16_t kShort = 16;
  if (*length >= kShort) {
    *length = RemoveBlanks(*line, PreparedLength(*line, *length));
    return true;
  }
  // One pass over a short line: the comment cut, the spaces left out and the
  // letters upper-cased.
  unsigned char* const text = *line;
  std::uint16_t kept = 0;
  for (std::uint16_t i = 0; i < *length; ++i) {
    const unsigned char c = text[i];
    if (c == '%') break;
    if (c == ' ') continue;
    text[kept++] = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
  }
  *length = kept;
  return true;
}

std::uint16_t RemoveBlanks(unsigned char* line, std::uint16_t length) {
  unsigned char* const end = line + length;
  unsigned char* write = line;
  while (write < end && *write != ' ') ++write;
  for (const unsigned char* read = write; read < end; ++read) {
    if (*read != ' ') *write++ = *read;
  }
  return static_cast<std::uint16_t>(write - line);
}

std::uint16_t CollapseBlanks(unsigned char* line, std::uint16_t length) {
  if (length < 2) return length;
  std::uint16_t write = 1;
  for (std::uint16_t read = 1; read < length; ++read) {
    const unsigned char c = line[read];
    if (c != ' ' || line[write - 1] != ' ') line[write++] = c;
  }
  return write;
}

// The reading is over: what the store holds beyond the records goes back.
std::int16_t ReadResult(const TextIn& in, netlist& list) {
  list.store.Trim();
  if (list.fault == kNoFault && in.overlong()) list.fault = kLineTooLong;
  if (list.fault == kNoFault && in.bad()) list.fault = kReadError;
  return list.fault == kNoFault ? kFileOk : kReadFailed;
}

bool IsKeywordLine(const unsigned char* line, std::uint16_t length, const char* keyword) {
  const auto* k = reinterpret_cast<const unsigned char*>(keyword);
  for (std::uint16_t i = 0; i < length; ++i) {
    if (line[i] == ' ') continue;
    if (line[i] != *k) return false;
    ++k;
  }
  return *k == 0;
}

bool IsKeywordLine(const TString& line, const char* keyword) {
  const unsigned char* s = line.string;
  const auto* k = reinterpret_cast<const unsigned char*>(keyword);
  for (;; ++s) {
    if (*s == ' ') continue;
    if (*s != *k) return false;
    if (*s == 0) return true;
    ++k;
  }
}

}  // namespace vardelk
