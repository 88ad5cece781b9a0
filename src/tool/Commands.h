#pragma once

#include <cstdint>

#include "model/Netlist.h"
#include "platform/TextOut.h"
#include "support/TString.h"

namespace vardelk {

// The command numbers of the switches.
constexpr std::int16_t kTransWRL = 0;
constexpr std::int16_t kTransNET = 1;
constexpr std::int16_t kCompare = 2;

// The exit status after a usage error.
constexpr int kUsageStatus = 255;

// Decodes a switch in any letter case: -TW 0, -TN 1, -C 2, anything else -1.
std::int16_t testparam(TString pp);

// Prints the usage text and ends the process with status 255.
[[noreturn]] void out_help();
// Prints " error" and the usage text; status 255.
[[noreturn]] void UsageError();
// " error read file " and the path, then the limit the file broke, if any;
// status 2.
[[noreturn]] void ReadFailure(const TString& path, const netlist& list);
// " warning: no nets in file " and the path, on standard error, at once: the
// file was read and holds no net. Standard output and the status stay as they
// are.
void WarnNoNets(const TString& path);
// " error write file " and the path; status 2.
[[noreturn]] void WriteFailure(const TString& path);

// Prints the nets of `list` whose tag is 0, in list order, in their ALT text
// form; returns how many it printed.
std::int16_t PrintUnmatched(TextOut& os, const netlist& list);

}  // namespace vardelk
