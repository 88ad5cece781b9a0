// vardelk-diff end to end: the tables of DiffCases.cpp, and the cases that
// need more than a table row.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "e2e/DiffCases.h"
#include "e2e/Harness.h"

namespace vardelk::e2e {
namespace {

void CheckTable(const std::string& name) {
  for (const DiffCase& c : DiffTableNamed(name).cases) CheckDiff(c);
}

TEST(DiffCommandLineTest, Table) { CheckTable("command line"); }
TEST(DiffReadingTest, Table) { CheckTable("reading"); }
TEST(DiffFormatTest, Table) { CheckTable("formats"); }
TEST(DiffNetsTest, Table) { CheckTable("nets"); }
TEST(DiffPartsTest, Table) { CheckTable("parts"); }
TEST(DiffJsonTest, Table) { CheckTable("json"); }

// The help names every option there is, whatever stands after it.
TEST(DiffCommandLineTest, HelpNamesEveryOption) {
  Scratch dir;
  const RunResult run = dir.VardelkDiff({"--help", "--foo"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(ToolErrors(run.err), "");
  EXPECT_EQ(run.out.rfind(Shown("usage: vardelk-diff [OPTIONS] FILE1 FILE2\n"), 0), 0u) << run.out;
  for (const char* option : {"--format-1 F", "--format-2 F", "--json", "--names", "--no-parts",
                             "--quiet", "--help", "--version", "alt, wrl, net or kicad"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

TEST(DiffReadingTest, DirectoryAsFileOne) {
  Scratch dir;
  ASSERT_EQ(mkdir(dir.Path("sub").c_str(), 0755), 0);
  dir.Write("b.alt", "NETS\nN = A/1, B/1;\n");
  const RunResult run = dir.VardelkDiff({"--format-1=alt", "sub", "b.alt"});
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ToolErrors(run.err), Shown(" error read file " + dir.prefix() + "sub\n"));
  EXPECT_EQ(run.status, 2);
}

TEST(DiffFaultTest, StandardOutputThatTakesNothing) {
  VARDELK_POSIX_ONLY("/dev/full");
  Scratch dir;
  dir.Write("a.alt", "NETS\nN = A/1, B/1;\n");
  dir.Write("b.alt", "NETS\nN = A/1, C/1;\n");
  const RunResult run = dir.VardelkDiff({"a.alt", "b.alt"}, "exec >/dev/full");
  EXPECT_EQ(run.err, " error write standard output\n");
  EXPECT_EQ(run.status, 2);
  // With --quiet nothing is written, and the status is the comparison's.
  EXPECT_EQ(dir.VardelkDiff({"--quiet", "a.alt", "b.alt"}, "exec >/dev/full").status, 1);
}

// The message of a run out of memory goes to standard error, as every message
// of vardelk-diff does, and standard output stays empty.
TEST(DiffFaultTest, OutOfMemoryOnStandardError) {
  VARDELK_POSIX_ONLY("the address-space limit of ulimit -v");
  if (kSanitized) GTEST_SKIP() << "not under AddressSanitizer";
  Scratch dir;
  std::string big = "NETS\n";
  for (int n = 0; n < 100; ++n) {
    big += "N" + std::to_string(n) + " =";
    for (int i = 0; i < 3000; ++i) big += " P" + std::to_string(n) + "/" + std::to_string(i);
    big += ";\n";
  }
  dir.Write("a.alt", big);
  dir.Write("b.alt", big + "EXTRA = X/1, Y/1;\n");
  // The smallest limit, in steps of 1 MiB, under which the tool runs at all;
  // 4 MiB above it the files do not fit.
  long start = 0;
  for (long kb = 2048; kb <= 131072 && start == 0; kb += 1024) {
    const std::string limit = "ulimit -v " + std::to_string(kb) + "; exec 2>/dev/null";
    if (dir.VardelkDiff({"--version"}, limit).status == 0) start = kb;
  }
  ASSERT_GT(start, 0) << "vardelk-diff does not even start under 128 MiB";
  const RunResult run =
      dir.VardelkDiff({"a.alt", "b.alt"}, "ulimit -v " + std::to_string(start + 4096));
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, " error out of memory\n");
  EXPECT_EQ(run.status, 2);
  // The control: without the limit the files are compared.
  EXPECT_EQ(dir.VardelkDiff({"--quiet", "a.alt", "b.alt"}).status, 1);
}

}  // namespace
}  // namespace vardelk::e2e
