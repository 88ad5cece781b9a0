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

// The binary under test and the words that run it.
struct Tool {
  std::vector<std::string> command;  // runner words, then the binary
  bool windows = false;
};

std::vector<std::string> Words(const char* text) {
  std::vector<std::string> words;
  std::istringstream in(text != nullptr ? text : "");
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

const Tool& TheTool() {
  static const Tool tool = [] {
    Tool t;
    const char* binary = std::getenv("VARDELK_TEST_BINARY");
    const std::string path = binary != nullptr && *binary != 0 ? binary : VARDELK_BINARY;
    t.command = Words(std::getenv("VARDELK_TEST_RUNNER"));
    t.command.push_back(path);
    t.windows = path.size() > 4 && path.compare(path.size() - 4, 4, ".exe") == 0;
    return t;
  }();
  return tool;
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
                     int outFd, const std::string& sub, int errFd) const {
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
  all.insert(all.end(), TheTool().command.begin(), TheTool().command.end());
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
RunResult RunOnce(const Scratch& dir, const std::vector<std::string>& args,
                  const std::string& shellPrefix, const std::string& sub, int errFd) {
  int pipefd[2];
  if (pipe(pipefd) != 0) std::abort();
  const pid_t child = dir.Start(args, shellPrefix, pipefd[1], sub, errFd);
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
// lost connection to its server among them) end a process with 1, while the
// tool never ends with 1 and prints its banner first. Such a run is made once
// more; every other result stands as it came.
RunResult Scratch::Vardelk(const std::vector<std::string>& args, const std::string& shellPrefix,
                           const std::string& sub) const {
  const bool runner = TheTool().command.size() >= 2;
  for (int attempt = 1;; ++attempt) {
    const int errFd = ErrorFile();
    RunResult run = RunOnce(*this, args, shellPrefix, sub, errFd);
    run.err = errFd != -1 ? ReadFromStart(errFd) : std::string();
    if (errFd != -1) close(errFd);
    std::cerr << run.err;
    if (!runner || run.status != 1 || !run.out.empty() || attempt == 2) return run;
    std::cerr << "[ runner  ] status 1 and nothing printed; the run is made once more\n";
  }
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

}  // namespace vardelk::e2e
