#pragma once

#include <cstdint>

#include "model/Netlist.h"
#include "platform/TextIn.h"
#include "support/TString.h"

namespace vardelk {

// Reads the next line of `in` into `line`, its comment cut and its letters
// upper-cased. False at the end of the input, when the host failed to read,
// when a line was too long, and once `list` has met a limit (list.fault).
bool NextLine(TextIn& in, netlist& list, TString& line);

// What a reader returns after its loop: 0 when the whole file was read, else
// kReadFailed with list.fault telling why.
std::int16_t ReadResult(const TextIn& in, netlist& list);

// True when `line` with its spaces left out is exactly `keyword`.
bool IsKeywordLine(const TString& line, const char* keyword);

}  // namespace vardelk
