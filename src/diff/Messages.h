#pragma once

#include <string>

#include "diff/FileFormat.h"
#include "model/Netlist.h"

namespace vardelk {

// The exit statuses of vardelk-diff.
constexpr int kSameStatus = 0;
constexpr int kDifferentStatus = 1;
// Trouble: kTroubleStatus of platform/FatalExit.h, 2.

// The help text, on standard output.
void WriteHelp();
// "vardelk-diff VERSION", on standard output.
void WriteVersion();

// The messages, each one line on standard error that begins with a blank and
// is written through at once; the [[noreturn]] ones end the run with status 2.
// " error PROBLEM" and the usage line.
[[noreturn]] void UsageError(const std::string& problem);
// " error read file PATH", then the line of the limit the file broke, if any.
[[noreturn]] void ReadFailure(const std::string& path, const netlist& list);
// " PATH: no nets found (not a netlist of format F?)".
[[noreturn]] void NoNets(const std::string& path, NetlistFormat format);
// " error path longer than 65534 characters: NAME", for a name as typed.
[[noreturn]] void PathTooLong(const std::string& name);
// " error write standard output".
void StandardOutputFailed();

}  // namespace vardelk
