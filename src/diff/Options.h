#pragma once

#include <string>

#include "diff/FileFormat.h"

namespace vardelk {

// What the command line of vardelk-diff asks for.
struct DiffOptions {
  std::string files[2];
  bool formatGiven[2] = {false, false};
  NetlistFormat format[2] = {NetlistFormat::kNet, NetlistFormat::kNet};
  bool json = false;
  bool names = false;    // list renamed nets too
  bool noParts = false;  // leave the component entries out
  bool quiet = false;    // no report, the status only
};

// What the command line comes to.
enum class Request { kCompare, kHelp, kVersion, kUsageError };

// Reads the arguments argv[1, argc) into *options. Options may stand before,
// between and after the two files; "--" ends the options, and "-" alone is a
// file name. --format-1 and --format-2 take their value as the next argument
// or after "="; a later option of the same kind overrides an earlier one.
// The first --help or --version ends the reading. On kUsageError, *problem
// names what is wrong in one line (without a line feed).
Request ReadOptions(int argc, char** argv, DiffOptions* options, std::string* problem);

}  // namespace vardelk
