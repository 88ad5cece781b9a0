#pragma once

// Runs the built vardelk and vardelk-diff binaries in a scratch directory and
// checks what they printed, their exit status and the files they left.
//
// The binaries under test and a runner prefix come from the environment when
// set: VARDELK_TEST_BINARY (default: the vardelk of this build),
// VARDELK_DIFF_TEST_BINARY (default: the vardelk-diff beside
// VARDELK_TEST_BINARY when that is set, with its extension, else the one of
// this build) and VARDELK_TEST_RUNNER (words separated by spaces, e.g.
// "wine64"). A binary whose name ends in ".exe" is the Windows build: it sees
// the scratch directory through wine's drive Z: ("Z:\tmp\vardelk-e2e-XXXXXX\")
// and ends its console lines with CR LF.

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "helpers/FileText.h"

namespace vardelk::e2e {

// Whether this build (the tests and the tool alike) runs under AddressSanitizer,
// whose shadow memory cannot live under an address-space limit and which
// valgrind cannot run.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

// Whether the binary under test is the Windows build.
bool WindowsRun();
// The console bytes of `text` as the binary under test prints it: every LF
// as CR LF on Windows, unchanged on POSIX.
std::string Shown(const std::string& text);

// Skips the test on the Windows run, with the reason printed.
#define VARDELK_POSIX_ONLY(reason) \
  if (::vardelk::e2e::WindowsRun()) GTEST_SKIP() << "POSIX only: " << (reason)

// The programs under test.
enum class Program { kVardelk, kDiff };

struct RunResult {
  std::string out;  // standard output
  int status = -1;  // exit status, or 128 + signal
  std::string err;  // standard error (under a runner, with the runner's own lines)
};

// A scratch directory, removed with everything in it when the object goes.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  // The directory as the tool names it: its real path and a closing "/" (on
  // the Windows run: its Z: name and a closing "\").
  const std::string& prefix() const { return prefix_; }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::optional<std::string> Read(const std::string& name) const;
  // The names of the directory's entries, sorted.
  std::vector<std::string> List() const;

  // Runs the binary with `args` in this directory (or in its subdirectory
  // `sub`). `shellPrefix`, when given, is run by /bin/sh before exec (for
  // ulimit and the like).
  RunResult Vardelk(const std::vector<std::string>& args, const std::string& shellPrefix = "",
                    const std::string& sub = "") const;
  // The same for vardelk-diff.
  RunResult VardelkDiff(const std::vector<std::string>& args,
                        const std::string& shellPrefix = "") const;
  // Starts the binary as Vardelk does, with standard output on `outFd` (and
  // standard error on `errFd` unless it is -1), and returns at once with its
  // process id.
  pid_t Start(const std::vector<std::string>& args, const std::string& shellPrefix, int outFd,
              const std::string& sub = "", int errFd = -1,
              Program program = Program::kVardelk) const;

 private:
  RunResult Run(Program program, const std::vector<std::string>& args,
                const std::string& shellPrefix, const std::string& sub) const;

  std::string dir_;
  std::string prefix_;
};

// Waits for a process that Start made; its exit status, or 128 + signal.
int Wait(pid_t child);
// Everything that can be read from fd until its end.
std::string ReadAll(int fd);
// The names of the entries of a directory, sorted.
std::vector<std::string> ListDirectory(const std::string& path);
// The name of a build-host path as the binary under test sees it: as it is on
// POSIX, "Z:\\dir\\name" on the Windows run.
std::string HostName(const std::string& path);
using testing::AltFile;
using testing::Crlf;
// Replaces every "{DIR}" in `text` by `prefix`.
std::string WithDir(std::string text, const std::string& prefix);
// The bytes of a file of the examples directory.
std::string ExampleFile(const std::string& name);

// The banner and usage texts.
extern const char* const kBanner;
extern const char* const kUsage;  // " error\n" and the usage text

// What a test puts in file 2 before a run that must leave it as it was.
inline const std::string kOld = "file 2 as it was before the run\n";

// One end-to-end case: input files, arguments, expected output, status and
// files afterwards (std::nullopt: must not exist).
struct Case {
  std::string name;
  std::map<std::string, std::string> files;
  std::vector<std::string> args;  // "{DIR}" stands for the directory prefix
  std::string out;                // after the banner; "{DIR}" as in args
  int status = 0;
  std::map<std::string, std::optional<std::string>> after = {};
};

// Runs one case in a fresh scratch directory and reports every difference.
void Check(const Case& c);

// One case of vardelk-diff: input files, arguments, standard output and
// standard error ("{DIR}" as in Case; no banner) and the status. The run
// writes no file.
struct DiffCase {
  std::string name;
  std::map<std::string, std::string> files;
  std::vector<std::string> args;
  std::string out;
  std::string err;
  int status = 0;
};

// The usage line of vardelk-diff's usage errors.
extern const char* const kDiffUsage;

// The lines of a run's standard error that the tool wrote: all of them, or
// under a runner only those that begin with a blank, as each of the tool's
// messages does (a runner such as wine adds lines of its own).
std::string ToolErrors(const std::string& err);

// Runs one case of vardelk-diff in a fresh scratch directory and reports
// every difference; returns the run.
RunResult CheckDiff(const DiffCase& c);

}  // namespace vardelk::e2e
