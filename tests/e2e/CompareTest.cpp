#include <gtest/gtest.h>
#include <sys/stat.h>

#include "e2e/Harness.h"

namespace vardelk::e2e {
namespace {

const std::string kBoardA =
    "PARTS\n10K = R1, R2;\nNETS\n"
    "GND = U1/7, R1/2;\n"
    "VCC = U1/14, R2/1, U2/8, U2/4, C1/1, C2/1, J1/1;\n";
const std::string kBoardAShuffled =
    "NETS\nP5V = J1/1, C2/1, U2/4, U2/8, R2/1, C1/1, U1/14;\n"
    "ZERO = R1/2, U1/7;\n";

std::string Report(const std::string& first, int n1, const std::string& second, int n2) {
  return " Error 1 netlist\n" + first + std::to_string(n1) + " Error\n \nError 2 netlist\n\n" +
         second + std::to_string(n2) + " Error\n End error\n";
}

TEST(CompareCommandTest, Table) {
  const Case cases[] = {
      {"same nets in another order, other names",
       {{"a.alt", kBoardA}, {"b.alt", kBoardAShuffled}},
       {"-c", "a.alt", "b.alt"},
       " netlist equal 2 nets! \nok!\n"},
      {"switch in any case",
       {{"a.alt", kBoardA}, {"b.alt", kBoardAShuffled}},
       {"-C", "a.alt", "b.alt"},
       " netlist equal 2 nets! \nok!\n"},
      {"no nets at all",
       {{"a.alt", ""}, {"b.alt", "NETS\n"}},
       {"-c", "a.alt", "b.alt"},
       " netlist equal 0 nets! \nok!\n"},
      {"one file names the other another way",
       {{"a.alt", kBoardA}},
       {"-c", "a.alt", "./a.alt"},
       " netlist equal 2 nets! \nok!\n"},
      {"an extra net in file 2",
       {{"a.alt", kBoardA}, {"b.alt", kBoardAShuffled + "EXTRA = Q1/2, Q1/1;\n"}},
       {"-c", "a.alt", "b.alt"},
       Report("", 0, "EXTRA = Q1/2 , Q1/1;\n", 1)},
      {"a net twice in file 1: the later copy is unmatched",
       {{"a.alt", "NETS\nN1 = B/1, A/1;\nN2 = B/1, A/1;\n"}, {"b.alt", "NETS\nM = A/1, B/1;\n"}},
       {"-c", "a.alt", "b.alt"},
       Report("N2 = B/1 , A/1;\n", 1, "", 0)},
      {"unmatched nets: sorted when compared, wrapped after six pins",
       {{"a.alt", "NETS\nN1 = H/1, G/1, F/1, E/1, D/1, C/1, B/1;\nN2 = Y/1, X/1;\n"},
        {"b.alt", "NETS\nM1 = Y/1, X/1;\nM2 = Z/2, Z/1;\n"}},
       {"-c", "a.alt", "b.alt"},
       Report("N1 = B/1 , C/1 , D/1 , E/1 , F/1 , G/1 , \n        H/1;\n", 1, "M2 = Z/1 , Z/2;\n",
              1)},
      {"file 2 empty: file 1 nets keep their read order",
       {{"a.alt", "NETS\nN1 = B/1, A/1;\n"}, {"b.alt", ""}},
       {"-c", "a.alt", "b.alt"},
       Report("N1 = B/1 , A/1;\n", 1, "", 0)},
      {"a pin listed twice does not match",
       {{"a.alt", "NETS\nN = A/1, A/1, B/1;\n"}, {"b.alt", "NETS\nN = A/1, B/1;\n"}},
       {"-c", "a.alt", "b.alt"},
       Report("N = A/1 , A/1 , B/1;\n", 1, "N = A/1 , B/1;\n", 1)},
      {"missing file 1: file 2 is not read",
       {{"b.alt", kBoardA}},
       {"-c", "missing.alt", "b.alt"},
       " error read file {DIR}missing.alt\n",
       2},
      {"missing file 2",
       {{"a.alt", kBoardA}},
       {"-c", "a.alt", "missing.alt"},
       " error read file {DIR}missing.alt\n",
       2},
      {"a line past the string limit",
       {{"a.alt", "NETS\n" + std::string(70000, 'X') + "\n"}, {"b.alt", kBoardA}},
       {"-c", "a.alt", "b.alt"},
       " error read file {DIR}a.alt\n line longer than 65534 characters\n",
       2},
  };
  for (const Case& c : cases) Check(c);
}

TEST(CompareCommandTest, DirectoryAsFileOneIsAReadFailure) {
  Scratch dir;
  ASSERT_EQ(mkdir(dir.Path("sub").c_str(), 0755), 0);
  dir.Write("b.alt", kBoardA);
  const RunResult run = dir.Vardelk({"-c", "sub", "b.alt"});
  EXPECT_EQ(run.out, Shown(kBanner + (" error read file " + dir.prefix() + "sub\n")));
  EXPECT_EQ(run.status, 2);
}

TEST(UsageTest, Table) {
  const Case cases[] = {
      {"no arguments", {}, {}, kUsage, 255},
      {"two arguments", {}, {"-c", "a.alt"}, kUsage, 255},
      {"four arguments", {}, {"-c", "a.alt", "b.alt", "c.alt"}, kUsage, 255},
      {"-t", {}, {"-t", "a", "b"}, kUsage, 255},
      {"-tnx", {}, {"-tnx", "a", "b"}, kUsage, 255},
      {"tn", {}, {"tn", "a", "b"}, kUsage, 255},
      {"--tn", {}, {"--tn", "a", "b"}, kUsage, 255},
      {"/tw", {}, {"/tw", "a", "b"}, kUsage, 255},
      {"trailing space", {}, {"-c ", "a", "b"}, kUsage, 255},
      {"names equal ignoring case: nothing is read",
       {{"a.alt", kBoardA}},
       {"-c", "a.alt", "A.ALT"},
       kUsage,
       255},
      {"-tN selects the NET conversion",
       {},
       {"-tN", "in.net", "out.alt"},
       " error read file {DIR}in.net\n",
       2,
       {{"out.alt", std::nullopt}}},
      {"-TW selects the WRL conversion",
       {},
       {"-TW", "in.wrl", "out.alt"},
       " error read file {DIR}in.wrl\n",
       2,
       {{"out.alt", std::nullopt}}},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace
}  // namespace vardelk::e2e
