#include "formats/LineSource.h"

namespace vardelk {

bool NextLine(TextIn& in, netlist& list, TString& line) {
  if (list.fault != kNoFault) return false;
  if (!(in >> line)) return false;
  PrepareLine(line);
  return true;
}

std::int16_t ReadResult(const TextIn& in, netlist& list) {
  if (list.fault == kNoFault && in.overlong()) list.fault = kLineTooLong;
  if (list.fault == kNoFault && in.bad()) list.fault = kReadError;
  return list.fault == kNoFault ? kFileOk : kReadFailed;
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
