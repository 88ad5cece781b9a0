#include "e2e/Harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "helpers/RemoveTree.h"

namespace vardelk::e2e {

const char* const kBanner = " Compare netlist\n";
const char* const kUsage =
    " error\n \nCompare netlist\n use VARDELK.EXE command filename1 filename2\n"
    " filename1, filename2 - netlist\n"
    " command : -tw --transformation filename1(WRL) to filename2(ALT)\n"
    "           -tn --transformation filename1(NET) to filename2(ALT)\n"
    "           -c  --compare filename1(ALT) and filename2(ALT)\n";

namespace {

using testing::RemoveTree;

// A binary under test and the words that run it.
struct Tool {
  std::vector<std::string> command;  // runner words, then the binary
  bool windows = false;
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::vector<std::string> Words(const char* text) {
  std::vector<std::string> words;
  std::istringstream in(text != nullptr ? text : "");
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// vardelk-diff beside the vardelk under test, with the same extension.
std::string DiffBeside(const std::string& vardelk) {
  const std::size_t slash = vardelk.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : vardelk.substr(0, slash + 1);
  return dir + "vardelk-diff" + (EndsWith(vardelk, ".exe") ? ".exe" : "");
}

Tool MakeTool(const std::string& path) {
  Tool t;
  t.command = Words(std::getenv("VARDELK_TEST_RUNNER"));
  t.command.push_back(path);
  t.windows = EndsWith(path, ".exe");
  return t;
}

const Tool& TheTool(Program program = Program::kVardelk) {
  static const Tool vardelk = [] {
    const std::string given = FromEnvironment("VARDELK_TEST_BINARY");
    return MakeTool(given.empty() ? VARDELK_BINARY : given);
  }();
  static const Tool diff = [] {
    const std::string given = FromEnvironment("VARDELK_DIFF_TEST_BINARY");
    const std::string vardelk = FromEnvironment("VARDELK_TEST_BINARY");
    if (!given.empty()) return MakeTool(given);
    return MakeTool(vardelk.empty() ? VARDELK_DIFF_BINARY : DiffBeside(vardelk));
  }();
  return program == Program::kDiff ? diff : vardelk;
}

}  // namespace

bool WindowsRun() { return TheTool().windows; }

std::string Shown(const std::string& text) { return WindowsRun() ? Crlf(text) : text; }

// Wine's drive Z: is the root of the build host.
std::string HostName(const std::string& path) {
  if (!WindowsRun()) return path;
  std::string name = "Z:" + path;
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

Scratch::Scratch() {
  char pattern[] = "/tmp/vardelk-e2e-XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  dir_ = pattern;
  char real[PATH_MAX];
  if (realpath(pattern, real) == nullptr) std::abort();
  prefix_ = HostName(std::string(real) + "/");
}

Scratch::~Scratch() { RemoveTree(dir_); }

void Scratch::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(Path(name), std::ios::binary);
  out << bytes;
}

std::optional<std::string> Scratch::Read(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> ListDirectory(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Scratch::List() const { return ListDirectory(dir_); }

pid_t Scratch::Start(const std::vector<std::string>& args, const std::string& shellPrefix,
                     int outFd, const std::string& sub, int errFd, Program program) const {
  const pid_t child = fork();
  if (child != 0) return child;
  dup2(outFd, 1);
  if (outFd != 1) close(outFd);
  if (errFd != -1) {
    dup2(errFd, 2);
    close(errFd);
  }
  if (chdir((sub.empty() ? dir_ : Path(sub)).c_str()) != 0) _exit(127);
  // The tool meets the ending signals as a program started from a terminal
  // does, even when the tests run with them ignored.
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) signal(sig, SIG_DFL);
  std::vector<std::string> all;
  if (!shellPrefix.empty()) all = {"/bin/sh", "-c", shellPrefix + "; exec \"$0\" \"$@\""};
  const Tool& tool = TheTool(program);
  all.insert(all.end(), tool.command.begin(), tool.command.end());
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

int Wait(pid_t child) {
  int wstatus = 0;
  while (waitpid(child, &wstatus, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

std::string ReadAll(int fd) {
  std::string out;
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

namespace {

// Runs the binary once as Vardelk does, its standard error on `errFd` when
// that is not -1.
RunResult RunOnce(const Scratch& dir, Program program, const std::vector<std::string>& args,
                  const std::string& shellPrefix, const std::string& sub, int errFd) {
  int pipefd[2];
  if (pipe(pipefd) != 0) std::abort();
  const pid_t child = dir.Start(args, shellPrefix, pipefd[1], sub, errFd, program);
  close(pipefd[1]);
  RunResult run;
  run.out = ReadAll(pipefd[0]);
  close(pipefd[0]);
  run.status = Wait(child);
  return run;
}

// A temporary file for a run's standard error, already unlinked; -1 if none
// can be made.
int ErrorFile() {
  char name[] = "/tmp/vardelk-e2e-err-XXXXXX";
  const int fd = mkstemp(name);
  if (fd != -1) unlink(name);
  return fd;
}

std::string ReadFromStart(int fd) {
  lseek(fd, 0, SEEK_SET);
  return ReadAll(fd);
}

}  // namespace

// The run's standard error is kept in the result and shown (a sanitizer's
// report lands there). Under a runner (wine), a run that ends with status 1
// and printed nothing is the runner's own failure: wine's fatal errors (a
// lost connection to its server among them) end a process with 1, while
// vardelk never ends with 1 and prints its banner first. Such a run is made
// once more (vardelk-diff ends with 1 for a difference, and prints nothing
// with --quiet: the second run then gives the same); every other result
// stands as it came.
RunResult Scratch::Run(Program program, const std::vector<std::string>& args,
                       const std::string& shellPrefix, const std::string& sub) const {
  const bool runner = TheTool(program).command.size() >= 2;
  for (int attempt = 1;; ++attempt) {
    const int errFd = ErrorFile();
    RunResult run = RunOnce(*this, program, args, shellPrefix, sub, errFd);
    run.err = errFd != -1 ? ReadFromStart(errFd) : std::string();
    if (errFd != -1) close(errFd);
    std::cerr << run.err;
    if (!runner || run.status != 1 || !run.out.empty() || attempt == 2) return run;
    std::cerr << "[ runner  ] status 1 and nothing printed; the run is made once more\n";
  }
}

RunResult Scratch::Vardelk(const std::vector<std::string>& args, const std::string& shellPrefix,
                           const std::string& sub) const {
  return Run(Program::kVardelk, args, shellPrefix, sub);
}

RunResult Scratch::VardelkDiff(const std::vector<std::string>& args,
                               const std::string& shellPrefix) const {
  return Run(Program::kDiff, args, shellPrefix, "");
}

std::string WithDir(std::string text, const std::string& prefix) {
  for (std::size_t at = text.find("{DIR}"); at != std::string::npos;
       at = text.find("{DIR}", at + prefix.size())) {
    text.replace(at, 5, prefix);
  }
  return text;
}

std::string ExampleFile(const std::string& name) {
  std::ifstream in(std::string(VARDELK_EXAMPLES) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Check(const Case& c) {
  SCOPED_TRACE(c.name);
  Scratch dir;
  for (const auto& [name, bytes] : c.files) dir.Write(name, bytes);
  std::vector<std::string> args;
  for (const std::string& arg : c.args) args.push_back(WithDir(arg, dir.prefix()));
  const RunResult run = dir.Vardelk(args);
  EXPECT_EQ(run.out, Shown(kBanner + WithDir(c.out, dir.prefix())));
  EXPECT_EQ(run.status, c.status);
  for (const auto& [name, bytes] : c.after) {
    EXPECT_EQ(dir.Read(name), bytes) << "file " << name;
  }
  // Nothing but the named files is left behind (no temporary file).
  std::vector<std::string> expected;
  for (const auto& [name, bytes] : c.files) expected.push_back(name);
  for (const auto& [name, bytes] : c.after) {
    if (bytes && c.files.count(name) == 0) expected.push_back(name);
  }
  std::sort(expected.begin(), expected.end());
  expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
  EXPECT_EQ(dir.List(), expected);
}

const char* const kDiffUsage =
    " usage: vardelk-diff [OPTIONS] FILE1 FILE2 (vardelk-diff --help lists them)\n";

std::string ToolErrors(const std::string& err) {
  if (TheTool(Program::kDiff).command.size() < 2) return err;
  std::string kept;
  for (std::size_t at = 0; at < err.size();) {
    std::size_t end = err.find('\n', at);
    end = end == std::string::npos ? err.size() : end + 1;
    if (err[at] == ' ') kept += err.substr(at, end - at);
    at = end;
  }
  return kept;
}

RunResult CheckDiff(const DiffCase& c) {
  SCOPED_TRACE(c.name);
  Scratch dir;
  std::vector<std::string> names;
  for (const auto& [name, bytes] : c.files) {
    dir.Write(name, bytes);
    names.push_back(name);
  }
  std::vector<std::string> args;
  for (const std::string& arg : c.args) args.push_back(WithDir(arg, dir.prefix()));
  const RunResult run = dir.VardelkDiff(args);
  EXPECT_EQ(run.out, Shown(WithDir(c.out, dir.prefix())));
  EXPECT_EQ(ToolErrors(run.err), Shown(WithDir(c.err, dir.prefix())));
  EXPECT_EQ(run.status, c.status);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(dir.List(), names);
  return run;
}

}  // namespace vardelk::e2e
