#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/Harness.h"

namespace vardelk::e2e {
namespace {

const std::string kNet = "(\nN\nA-1\nB-2\n)\n";
const std::string kAlt = "NETS\nN = A/1, B/2;\n";
const std::string kXml = "<?xml version=\"1.0\"?>\n<netlist><net name=\"N\"/></netlist>\n";
const std::string kBlankWrl = "\n   \n% only a comment\n      % another\n";
const std::string kPartsOnly = "PARTS\n10K = R1, R2;\n";

// A run of the tool with the files that read as holding no net, whose
// warnings must come on standard error, in this order.
struct WarningCase {
  Case run;
  std::vector<std::string> warned;
};

// Standard output, the status and the files are what they were before the
// warning was added; the warnings are the only lines on standard error of
// the tool's own (a runner may add lines of its own).
void CheckWarnings(const WarningCase& c) {
  Check(c.run);
  Scratch dir;
  for (const auto& [name, bytes] : c.run.files) dir.Write(name, bytes);
  const RunResult run = dir.Vardelk(c.run.args);
  std::string expected;
  for (const std::string& name : c.warned) {
    expected += Shown(" warning: no nets in file " + dir.prefix() + name + "\n");
  }
  std::string warnings;
  for (std::size_t at = run.err.find(" warning:"); at != std::string::npos;
       at = run.err.find(" warning:", at + 1)) {
    warnings += run.err.substr(at, run.err.find('\n', at) + 1 - at);
  }
  EXPECT_EQ(warnings, expected) << c.run.name;
}

TEST(NoNetsWarningTest, Table) {
  const std::string equal0 = " netlist equal 0 nets! \nok!\n";
  const WarningCase cases[] = {
      {{"-tn of an empty file",
        {{"in.net", ""}},
        {"-tn", "in.net", "out.alt"},
        "\nok!\n",
        0,
        {{"out.alt", AltFile("", "")}}},
       {"in.net"}},
      {{"-tw of an empty file",
        {{"in.wrl", ""}},
        {"-tw", "in.wrl", "out.alt"},
        "\nok!\n",
        0,
        {{"out.alt", AltFile("", "")}}},
       {"in.wrl"}},
      {{"-tw of a file of blank and comment lines",
        {{"in.wrl", kBlankWrl}},
        {"-tw", "in.wrl", "out.alt"},
        "\nok!\n",
        0,
        {{"out.alt", AltFile("", "")}}},
       {"in.wrl"}},
      {{"-tn of a file of another format",
        {{"in.net", kXml}},
        {"-tn", "in.net", "out.alt"},
        "\nok!\n",
        0,
        {{"out.alt", AltFile("", "")}}},
       {"in.net"}},
      {{"-c of two empty files", {{"a.alt", ""}, {"b.alt", ""}}, {"-c", "a.alt", "b.alt"}, equal0},
       {"a.alt", "b.alt"}},
      {{"-c of an ALT file with PARTS and no nets, and a file of another format",
        {{"a.alt", kPartsOnly}, {"b.alt", kXml}},
        {"-c", "a.alt", "b.alt"},
        equal0},
       {"a.alt", "b.alt"}},
      {{"-c of a NET file given as file 2",
        {{"a.alt", kAlt}, {"b.alt", kNet}},
        {"-c", "a.alt", "b.alt"},
        " Error 1 netlist\nN = A/1 , B/2;\n1 Error\n \nError 2 netlist\n\n0 Error\n End error\n"},
       {"b.alt"}},
      {{"no warning for files with nets",
        {{"a.alt", kAlt}, {"b.alt", kAlt}, {"in.net", kNet}},
        {"-c", "a.alt", "b.alt"},
        " netlist equal 1 nets! \nok!\n"},
       {}},
      {{"a file that cannot be read gets its read error and no warning",
        {{"b.alt", ""}},
        {"-c", "missing.alt", "b.alt"},
        " error read file {DIR}missing.alt\n",
        2},
       {}},
  };
  for (const WarningCase& c : cases) CheckWarnings(c);
}

}  // namespace
}  // namespace vardelk::e2e
