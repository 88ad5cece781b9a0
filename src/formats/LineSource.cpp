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

// The next line, its comment cut and its letters upper-cased in place, and
// with its spaces left out when dropBlanks is set. A short line is done in one
// pass; a longer one by a search for the comment and a pass per change.
template <bool dropBlanks>
bool NextPreparedLine(LineScanner& lines, netlist& list, unsigned char** line,
                      std::uint16_t* length) {
  if (list.fault != kNoFault) return false;
  if (!lines.Next(line, length)) return false;
  constexpr std::uint16_t kShort = 16;
  if (*length >= kShort) {
    *length = PreparedLength(*line, *length);
    if (dropBlanks) *length = RemoveBlanks(*line, *length);
    return true;
  }
  unsigned char* const text = *line;
  std::uint16_t kept = 0;
  for (std::uint16_t i = 0; i < *length; ++i) {
    const unsigned char c = text[i];
    if (c == '%') break;
    if (dropBlanks && c == ' ') continue;
    text[kept++] = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
  }
  *length = kept;
  return true;
}

}  // namespace

bool NextLine(LineScanner& lines, netlist& list, unsigned char** line, std::uint16_t* length) {
  return NextPreparedLine<false>(lines, list, line, length);
}

bool NextLineWithoutBlanks(LineScanner& lines, netlist& list, unsigned char** line,
                           std::uint16_t* length) {
  return NextPreparedLine<true>(lines, list, line, length);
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
