#include "diff/Options.h"

#include <cstring>
#include <vector>

namespace vardelk {

namespace {

struct Switch {
  const char* name;
  bool DiffOptions::*member;
};

constexpr Switch kSwitches[] = {
    {"--json", &DiffOptions::json},
    {"--names", &DiffOptions::names},
    {"--no-parts", &DiffOptions::noParts},
    {"--quiet", &DiffOptions::quiet},
};

constexpr const char* kFormatOptions[2] = {"--format-1", "--format-2"};

// One option as typed: its name and, after "=", its value.
struct Typed {
  std::string name;
  bool hasValue = false;
  std::string value;
};

Typed Split(const char* arg) {
  Typed typed;
  const char* equals = std::strchr(arg, '=');
  if (equals == nullptr) {
    typed.name = arg;
    return typed;
  }
  typed.name.assign(arg, static_cast<std::size_t>(equals - arg));
  typed.hasValue = true;
  typed.value = equals + 1;
  return typed;
}

// The walk over the arguments.
class Reader {
 public:
  Reader(int argc, char** argv, DiffOptions* options, std::string* problem)
      : argc_(argc), argv_(argv), options_(options), problem_(problem) {}
  Request Read();

 private:
  // One option at argv_[at_]; kCompare when the walk goes on.
  Request Option(const char* arg);
  Request Format(int side, const Typed& typed);
  Request Wrong(const std::string& problem) {
    *problem_ = problem;
    return Request::kUsageError;
  }

  int argc_;
  char** argv_;
  DiffOptions* options_;
  std::string* problem_;
  int at_ = 1;
};

Request Reader::Read() {
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (; at_ < argc_; ++at_) {
    const char* arg = argv_[at_];
    const bool isOption = !optionsEnded && arg[0] == '-' && arg[1] != 0;
    if (!isOption) {
      files.emplace_back(arg);
    } else if (std::strcmp(arg, "--") == 0) {
      optionsEnded = true;
    } else if (const Request request = Option(arg); request != Request::kCompare) {
      return request;
    }
  }
  if (files.size() != 2) {
    return Wrong("two files needed, " + std::to_string(files.size()) + " given");
  }
  options_->files[0] = files[0];
  options_->files[1] = files[1];
  return Request::kCompare;
}

Request Reader::Option(const char* arg) {
  const Typed typed = Split(arg);
  for (int side = 0; side < 2; ++side) {
    if (typed.name == kFormatOptions[side]) return Format(side, typed);
  }
  const bool help = typed.name == "--help";
  const bool version = typed.name == "--version";
  const Switch* found = nullptr;
  for (const Switch& s : kSwitches) {
    if (typed.name == s.name) found = &s;
  }
  if (!help && !version && found == nullptr) return Wrong("unknown option " + typed.name);
  if (typed.hasValue) return Wrong("option " + typed.name + " takes no value");
  if (help) return Request::kHelp;
  if (version) return Request::kVersion;
  options_->*(found->member) = true;
  return Request::kCompare;
}

Request Reader::Format(int side, const Typed& typed) {
  std::string value = typed.value;
  if (!typed.hasValue && at_ + 1 < argc_) value = argv_[++at_];
  if (value.empty()) return Wrong("option " + typed.name + " needs a format: " + FormatList());
  NetlistFormat format;
  if (!FormatNamed(value.c_str(), &format)) {
    return Wrong("unknown format " + value + " for " + typed.name + ": " + FormatList());
  }
  options_->formatGiven[side] = true;
  options_->format[side] = format;
  return Request::kCompare;
}

}  // namespace

Request ReadOptions(int argc, char** argv, DiffOptions* options, std::string* problem) {
  return Reader(argc, argv, options, problem).Read();
}

}  // namespace vardelk
