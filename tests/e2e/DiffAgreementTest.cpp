// vardelk-diff and vardelk -c agree on every pair of ALT files: the same
// verdict (equal, different, a file without nets, a read failure) and, for
// files that differ, the same number of nets without a partner on each side.
// The pairs: those of the end-to-end cases and the examples; the third-party
// netlists of ../shared/realworld, converted with vardelk, each against each
// of its folder; the seed corpus of the fuzz targets likewise, and its pairs.

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/DiffCases.h"
#include "e2e/Harness.h"

namespace vardelk::e2e {
namespace {

// What a run said of a pair.
struct Verdict {
  bool readFailure = false;
  bool noNets = false;
  bool equal = false;
  int unmatched1 = 0;  // nets of file 1 without a partner
  int unmatched2 = 0;
};

// The counts before " Error" in vardelk's mismatch report, in order.
std::vector<int> ErrorCounts(const std::string& out) {
  std::vector<int> counts;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t at = line.find(" Error");
    if (at == std::string::npos || at == 0 || at + 6 != line.size()) continue;
    if (line.find_first_not_of("0123456789") == at) counts.push_back(std::stoi(line));
  }
  return counts;
}

Verdict OfVardelk(const RunResult& run) {
  Verdict v;
  v.readFailure = run.status == 2;
  v.noNets = run.err.find(" warning: no nets in file ") != std::string::npos;
  v.equal = run.out.find(" netlist equal ") != std::string::npos;
  const std::vector<int> counts = ErrorCounts(run.out);
  if (counts.size() == 2) {
    v.unmatched1 = counts[0];
    v.unmatched2 = counts[1];
  }
  return v;
}

// The count of a heading "HEADING: N" of the text report; 0 without one.
int HeadingCount(const std::string& out, const std::string& heading) {
  const std::size_t at = out.find("\n" + heading + ": ");
  return at == std::string::npos ? 0 : std::stoi(out.substr(at + heading.size() + 3));
}

Verdict OfDiff(const RunResult& run) {
  Verdict v;
  const std::string err = ToolErrors(run.err);
  v.readFailure = run.status == 2 && err.find(" error read file ") != std::string::npos;
  v.noNets = run.status == 2 && err.find(": no nets found (") != std::string::npos;
  v.equal = run.status == 0;
  const int changed = HeadingCount(run.out, "changed nets");
  v.unmatched1 = changed + HeadingCount(run.out, "nets only in 1");
  v.unmatched2 = changed + HeadingCount(run.out, "nets only in 2");
  return v;
}

// Compares the ALT files `a` and `b` of `dir` with both programs. A file
// against itself goes to vardelk under a second name, which it requires.
void CheckPair(const Scratch& dir, const std::string& a, const std::string& b) {
  SCOPED_TRACE(a + " against " + b);
  const RunResult c = dir.Vardelk({"-c", a, a == b ? "./" + b : b});
  const RunResult d = dir.VardelkDiff({"--no-parts", "--format-1=alt", "--format-2=alt", a, b});
  ASSERT_TRUE(c.status == 0 || c.status == 2) << c.out;
  const Verdict vc = OfVardelk(c);
  const Verdict vd = OfDiff(d);
  if (vc.readFailure) {
    // vardelk reads on past a file without nets; vardelk-diff stops there.
    EXPECT_TRUE(vd.readFailure || vd.noNets) << d.err;
  } else if (vc.noNets) {
    EXPECT_TRUE(vd.noNets) << d.err;
  } else {
    EXPECT_EQ(d.status, vc.equal ? 0 : 1) << c.out << d.out << d.err;
    EXPECT_EQ(vd.unmatched1, vc.unmatched1) << c.out << d.out;
    EXPECT_EQ(vd.unmatched2, vc.unmatched2) << c.out << d.out;
  }
}

// Every ordered pair of `files`, a file with itself too. Under a runner
// (wine, where every run costs a tenth of a second) each file only with
// itself and the next.
void CheckEveryPair(const Scratch& dir, const std::vector<std::string>& files) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = 0; j < files.size(); ++j) {
      if (WindowsRun() && j != i && j != (i + 1) % files.size()) continue;
      CheckPair(dir, files[i], files[j]);
    }
  }
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The ALT form of the netlist file `path` in `dir`, as `name`: the file as it
// is for "alt", converted by vardelk with -tn or -tw for "net" and "wrl".
// False when vardelk cannot convert it.
bool AltOf(const Scratch& dir, const std::string& path, const std::string& format,
           const std::string& name) {
  if (format == "alt") {
    dir.Write(name, FileText(path));
    return true;
  }
  const RunResult run = dir.Vardelk({format == "net" ? "-tn" : "-tw", HostName(path), name});
  return run.status == 0;
}

// The ALT forms of the files of `folder` (read as `format`) in `dir`, named
// PREFIXn.alt, in the order of their names.
std::vector<std::string> AltsOfFolder(const Scratch& dir, const std::string& folder,
                                      const std::string& format, const std::string& prefix) {
  std::vector<std::string> alts;
  for (const std::string& entry : ListDirectory(folder)) {
    const std::string name = prefix + std::to_string(alts.size()) + ".alt";
    if (AltOf(dir, folder + "/" + entry, format, name)) alts.push_back(name);
  }
  return alts;
}

bool IsAltName(const std::string& name) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".alt") == 0;
}

TEST(DiffAgreementTest, TheCasesAndTheExamples) {
  for (const DiffTable& table : DiffTables()) {
    for (const DiffCase& c : table.cases) {
      if (c.args.size() != 2 || !IsAltName(c.args[0]) || !IsAltName(c.args[1])) continue;
      if (c.files.count(c.args[0]) == 0 || c.files.count(c.args[1]) == 0) continue;
      SCOPED_TRACE(table.name + ": " + c.name);
      Scratch dir;
      for (const auto& [name, bytes] : c.files) dir.Write(name, bytes);
      CheckPair(dir, c.args[0], c.args[1]);
      CheckPair(dir, c.args[1], c.args[0]);
    }
  }
  Scratch dir;
  const std::string examples = VARDELK_EXAMPLES;
  std::vector<std::string> files = {"board-a.alt", "board-b.alt"};
  for (const std::string& name : files) dir.Write(name, ExampleFile(name));
  ASSERT_TRUE(AltOf(dir, examples + "/board.net", "net", "board-net.alt"));
  ASSERT_TRUE(AltOf(dir, examples + "/board.wrl", "wrl", "board-wrl.alt"));
  files.insert(files.end(), {"board-net.alt", "board-wrl.alt"});
  CheckEveryPair(dir, files);
}

TEST(DiffAgreementTest, RealWorldNetlists) {
  const std::string shared = VARDELK_SOURCE_DIR "/../shared/realworld";
  if (ListDirectory(shared).empty()) GTEST_SKIP() << "no " << shared << " beside the sources";
  for (const char* format : {"alt", "net", "wrl"}) {
    SCOPED_TRACE(format);
    Scratch dir;
    const std::vector<std::string> alts = AltsOfFolder(dir, shared + "/" + format, format, "real");
    EXPECT_FALSE(alts.empty());
    CheckEveryPair(dir, alts);
  }
}

// A seed of the comparison's fuzz target: two ALT texts, cut at the first
// zero byte, or in half when there is none.
void WritePairSeed(const Scratch& dir, const std::string& seed) {
  const std::size_t zero = seed.find('\0');
  const std::size_t cut = zero != std::string::npos ? zero : seed.size() / 2;
  const std::size_t rest = zero != std::string::npos ? cut + 1 : cut;
  dir.Write("a.alt", seed.substr(0, cut));
  dir.Write("b.alt", seed.substr(rest));
}

TEST(DiffAgreementTest, TheFuzzCorpus) {
  const std::string corpus = VARDELK_SOURCE_DIR "/fuzz/corpus";
  for (const char* format : {"alt", "net", "wrl"}) {
    SCOPED_TRACE(format);
    Scratch dir;
    const std::vector<std::string> alts = AltsOfFolder(dir, corpus + "/" + format, format, "seed");
    EXPECT_FALSE(alts.empty());
    CheckEveryPair(dir, alts);
  }
  for (const std::string& seed : ListDirectory(corpus + "/compare")) {
    SCOPED_TRACE(seed);
    Scratch dir;
    WritePairSeed(dir, FileText(corpus + "/compare/" + seed));
    CheckPair(dir, "a.alt", "b.alt");
    CheckPair(dir, "b.alt", "a.alt");
  }
}

}  // namespace
}  // namespace vardelk::e2e
