// vardelk-bench-e2e VARDELK [--runs N] [--sizes A,B,...] [--seed S]
//
// For each board size: generates the board files into a temporary directory,
// checks once that each command of the built tool gives the expected exit
// status and output, then runs it N times and prints a Markdown table of the
// median wall time and the peak memory. Exits 1 when any check failed.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "BoardFiles.h"
#include "BoardGenerator.h"
#include "ChildRun.h"

using namespace vardelk::bench;

namespace {

// The targets the table is checked against, for the largest boards.
constexpr double kTargetMs = 100.0;
constexpr double kTargetMb = 100.0;

struct Options {
  std::string vardelk;
  int runs = 7;
  std::vector<int> sizes = {1000, 2000, 4000, 8000, 16000, kMaxNets};
  unsigned long long seed = 1;
};

// What the generating child reports back through a pipe.
struct GeneratedSummary {
  std::size_t pins = 0;
  int changedFirst = 0;
  int changedSecond = 0;
  std::size_t largestPins = 0;
  bool written = false;
};

struct Command {
  std::string label;
  std::vector<std::string> args;
  std::vector<std::string> inputs;
  int status;
  std::vector<std::string> expected;  // texts the output must hold
};

struct Row {
  std::string label;
  int nets;
  std::size_t pins;
  double inputMb;
  double medianMs;
  double minMs;
  double maxMs;
  double maxRssMb;
};

bool ParseOptions(int argc, char** argv, Options* o) {
  if (argc < 2) return false;
  char resolved[PATH_MAX];
  if (::realpath(argv[1], resolved) == nullptr) {
    std::fprintf(stderr, "vardelk-bench-e2e: %s: %s\n", argv[1], std::strerror(errno));
    return false;
  }
  o->vardelk = resolved;
  for (int i = 2; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    if (flag == "--runs") {
      o->runs = std::atoi(value.c_str());
      if (o->runs < 1) return false;
    } else if (flag == "--seed") {
      o->seed = std::strtoull(value.c_str(), nullptr, 10);
    } else if (flag == "--sizes") {
      o->sizes.clear();
      std::istringstream list(value);
      for (std::string item; std::getline(list, item, ',');) {
        const int n = std::atoi(item.c_str());
        if (n < 2 || n > kMaxNets) return false;
        o->sizes.push_back(n);
      }
      if (o->sizes.empty()) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Generates in a child process, so that this process stays small: the memory
// of a child that the tool measures starts from what the forking process held.
GeneratedSummary Generate(const std::string& dir, int nets, unsigned long long seed) {
  GeneratedSummary summary;
  int fds[2];
  if (::pipe(fds) != 0) return summary;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const BoardSet set = MakeBoardSet(nets, seed);
    std::string error;
    GeneratedSummary s;
    s.pins = set.board.PinCount();
    s.changedFirst = set.changedFirst;
    s.changedSecond = set.changedSecond;
    s.largestPins = set.largest.nets[0].pins.size();
    s.written = WriteBoardFiles(dir, set, nullptr, &error);
    if (!s.written) std::fprintf(stderr, "vardelk-bench-e2e: %s\n", error.c_str());
    const bool sent = ::write(fds[1], &s, sizeof s) == static_cast<ssize_t>(sizeof s);
    ::_exit(sent ? 0 : 1);
  }
  ::close(fds[1]);
  if (pid > 0) {
    if (::read(fds[0], &summary, sizeof summary) != static_cast<ssize_t>(sizeof summary)) {
      summary = GeneratedSummary{};
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  ::close(fds[0]);
  return summary;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double FileMb(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  return in ? static_cast<double>(in.tellg()) / (1024.0 * 1024.0) : 0.0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// One untimed run whose exit status and output are checked.
bool CheckCommand(const Options& o, const std::string& dir, const Command& c) {
  const std::string output = dir + "/check-output.txt";
  const RunResult r = RunProgram(o.vardelk, c.args, dir, output);
  const std::string text = ReadWhole(output);
  bool ok = r.exited && r.status == c.status;
  for (const std::string& e : c.expected) ok = ok && text.find(e) != std::string::npos;
  if (!ok) {
    std::fprintf(stderr, "FAILED: vardelk");
    for (const std::string& a : c.args) std::fprintf(stderr, " %s", a.c_str());
    std::fprintf(stderr, " in %s: %s %d (expected exit status %d), output:\n%.600s\n", dir.c_str(),
                 r.exited ? "exit status" : "signal", r.status, c.status, text.c_str());
  }
  return ok;
}

// The timed runs; false when a run's exit status is not the expected one.
bool TimeCommand(const Options& o, const std::string& dir, const Command& c, Row* row) {
  std::vector<double> times;
  row->maxRssMb = 0;
  bool ok = true;
  for (int k = 0; k < o.runs; ++k) {
    const RunResult r = RunProgram(o.vardelk, c.args, dir, "/dev/null");
    if (!r.exited || r.status != c.status) {
      std::fprintf(stderr, "FAILED: run %d of %s ended with %d\n", k + 1, c.label.c_str(),
                   r.status);
      ok = false;
    }
    times.push_back(r.wallMs);
    row->maxRssMb = std::max(row->maxRssMb, r.maxRssMb);
  }
  row->medianMs = Median(times);
  row->minMs = *std::min_element(times.begin(), times.end());
  row->maxMs = *std::max_element(times.begin(), times.end());
  row->inputMb = 0;
  for (const std::string& f : c.inputs) row->inputMb += FileMb(dir + "/" + f);
  return ok;
}

std::vector<Command> CommandsFor(const GeneratedSummary& s, bool withLargest) {
  std::vector<Command> commands = {
      {"-c board.alt board-shuffled.alt (equal)",
       {"-c", kBoardAlt, kShuffledAlt},
       {kBoardAlt, kShuffledAlt},
       0,
       {" netlist equal "}},
      {"-c board.alt board-diff.alt (1% differ)",
       {"-c", kBoardAlt, kDiffAlt},
       {kBoardAlt, kDiffAlt},
       0,
       {"\n" + std::to_string(s.changedFirst) + " Error\n",
        "\n" + std::to_string(s.changedSecond) + " Error\n", " End error\n"}},
      {"-tn board.net out-net.alt", {"-tn", kBoardNet, "out-net.alt"}, {kBoardNet}, 0, {"ok!"}},
      {"-tw board.wrl out-wrl.alt", {"-tw", kBoardWrl, "out-wrl.alt"}, {kBoardWrl}, 0, {"ok!"}},
      {"-c board.alt board-overlimit.alt (read failure)",
       {"-c", kBoardAlt, kOverLimitAlt},
       {kBoardAlt, kOverLimitAlt},
       2,
       {" error read file ", "statement longer than 65534 characters"}},
  };
  if (withLargest) {
    commands.push_back({"-c net-largest.alt net-largest-shuffled.alt (one net of " +
                            std::to_string(s.largestPins) + " pins)",
                        {"-c", kLargestAlt, kLargestShuffledAlt},
                        {kLargestAlt, kLargestShuffledAlt},
                        0,
                        {" netlist equal 1 nets"}});
  }
  return commands;
}

// The converted files hold the board's nets: checked, not timed.
std::vector<Command> ConversionChecks() {
  return {{"converted NET", {"-c", kBoardAlt, "out-net.alt"}, {}, 0, {" netlist equal "}},
          {"converted WRL", {"-c", kBoardAlt, "out-wrl.alt"}, {}, 0, {" netlist equal "}}};
}

void RemoveDirectory(const std::string& dir) {
  const char* names[] = {kBoardAlt,     kBoardWrl,     kBoardNet,         kShuffledAlt,
                         kDiffAlt,      kOverLimitAlt, kLargestAlt,       kLargestShuffledAlt,
                         "out-net.alt", "out-wrl.alt", "check-output.txt"};
  for (const char* n : names) ::unlink((dir + "/" + n).c_str());
  ::rmdir(dir.c_str());
}

void PrintTable(const std::vector<Row>& rows, int runs) {
  std::printf(
      "| command | nets | pins | input MB | median ms | min ms | max ms | x prev size | "
      "max RSS MB |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  std::vector<std::string> labels;
  for (const Row& r : rows) {
    if (std::find(labels.begin(), labels.end(), r.label) == labels.end()) labels.push_back(r.label);
  }
  for (const std::string& label : labels) {
    const Row* previous = nullptr;
    for (const Row& r : rows) {
      if (r.label != label) continue;
      char ratio[32] = "";
      if (previous != nullptr && previous->medianMs > 0) {
        std::snprintf(ratio, sizeof ratio, "%.2f", r.medianMs / previous->medianMs);
      }
      std::printf("| %s | %d | %zu | %.2f | %.2f | %.2f | %.2f | %s | %.1f |\n", r.label.c_str(),
                  r.nets, r.pins, r.inputMb, r.medianMs, r.minMs, r.maxMs, ratio, r.maxRssMb);
      previous = &r;
    }
  }
  std::printf(
      "\n%d runs of each command; wall time from fork to wait, peak memory from "
      "wait4().\n",
      runs);
}

// The targets hold for the largest boards: each command under 100 ms and
// 100 MB. Printed only when the run went up to them.
void PrintTargets(const std::vector<Row>& rows) {
  if (std::none_of(rows.begin(), rows.end(), [](const Row& r) { return r.nets == kMaxNets; })) {
    return;
  }
  std::printf("\nTargets at %d nets (under %.0f ms wall and %.0f MB peak):\n", kMaxNets, kTargetMs,
              kTargetMb);
  for (const Row& r : rows) {
    if (r.nets != kMaxNets) continue;
    const bool met = r.medianMs < kTargetMs && r.maxRssMb < kTargetMb;
    std::printf("- %s: %.2f ms, %.1f MB: %s\n", r.label.c_str(), r.medianMs, r.maxRssMb,
                met ? "met" : "MISSED");
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, &o)) {
    std::fprintf(stderr,
                 "usage: vardelk-bench-e2e VARDELK [--runs N] [--sizes A,B,...] [--seed S]\n");
    return 2;
  }
  const char* tmp = std::getenv("TMPDIR");
  std::vector<Row> rows;
  bool ok = true;

  for (std::size_t i = 0; i < o.sizes.size(); ++i) {
    const int nets = o.sizes[i];
    std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/vardelk-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("vardelk-bench-e2e: mkdtemp");
      return 1;
    }
    const std::string dir = pattern;
    const GeneratedSummary s = Generate(dir, nets, o.seed);
    if (!s.written) {
      RemoveDirectory(dir);
      return 1;
    }
    std::fprintf(stderr, "%d nets, %zu pins: %s\n", nets, s.pins, dir.c_str());
    if (i == 0) {
      const Command usage{"usage error (start-up floor)", {}, {}, 255, {" use VARDELK.EXE"}};
      Row row{usage.label, nets, 0, 0, 0, 0, 0, 0};
      ok = CheckCommand(o, dir, usage) && ok;
      ok = TimeCommand(o, dir, usage, &row) && ok;
      row.nets = 0;
      rows.push_back(row);
    }
    for (const Command& c : CommandsFor(s, i + 1 == o.sizes.size())) {
      Row row{c.label, nets, s.pins, 0, 0, 0, 0, 0};
      if (c.args[1] == kLargestAlt) {
        row.nets = 1;
        row.pins = s.largestPins;
      }
      const bool checked = CheckCommand(o, dir, c);
      ok = checked && ok;
      if (checked) ok = TimeCommand(o, dir, c, &row) && ok;
      rows.push_back(row);
    }
    for (const Command& c : ConversionChecks()) ok = CheckCommand(o, dir, c) && ok;
    RemoveDirectory(dir);
  }

  PrintTable(rows, o.runs);
  PrintTargets(rows);
  if (!ok) std::printf("\nSome checks FAILED (see the messages above).\n");
  return ok ? 0 : 1;
}
