#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "formats/ReadingByHandlers.h"
#include "helpers/FileText.h"
#include "helpers/ModelText.h"
#include "helpers/ScratchFile.h"
#include "model/Netlist.h"
#include "support/TextIn.h"

namespace vardelk {
namespace {

using testing::Crlf;

using testing::Entries;
using testing::Nets;
using testing::Str;
using Strings = std::vector<std::string>;

int ReadNetText(netlist& list, const std::string& text) {
  TextIn in;
  in.OpenMemory(text);
  return list.ReadNET(in);
}

const char kWorkedExample[] =
    "[\nR1\n10K\n\n\n\n\n]\n"
    "[\nC1\nCAP\n\n\n\n\n]\n"
    "(\nGND\nR1-2\nC1-2\n)\n";

struct ReadCase {
  const char* what;
  std::string text;
  Strings entries;
  Strings nets;
};

TEST(NetReaderTest, BlocksMakeEntriesAndNets) {
  const ReadCase cases[] = {
      {"worked example", Crlf(kWorkedExample), {"10K=R1", "CAP=C1"}, {"GND: R1/2 C1/2"}},
      {"an empty file", "", {}, {}},
      {"no block line", "R1\n10K\n]\nGND\nA-1\nB-1\n)\n", {}, {}},
      {"only a lone [ or ( opens a block",
       " [\nR1\n10K\n]\n[ \nR2\nX\n]\n[X\nR3\nY\n]\n (\nN\nA-1\nB-1\n)\n(N\nC-1\nD-1\n)\n",
       {},
       {}},
      {"the comment is cut first",
       "[% parts\nR1\n10K\n]\n(%net\nN\nA-1\nB-1\n)% end\n",
       {"10K=R1"},
       {"N: A/1 B/1"}},
      {"spaces are removed inside blocks",
       "[\n R 1 \n 1 0K \n ] \n(\nVCC 5\nR1 - 2\n C1-2\n ) \n",
       {"10K=R1"},
       {"VCC5: R1/2 C1/2"}},
      {"two nodes on a line need a comma or a semicolon",
       "(\nN\nR1-2 C1-2\nX-1\n)\n(\nM\nR1-2,C1-2;D/4\n)\n",
       {},
       {"N: R1/2C1-2 X/1", "M: R1/2 C1/2 D/4"}},
      {"several references share the type",
       "[\nR1,R2;R3\n10K\n]\n",
       {"10K=R1", "10K=R2", "10K=R3"},
       {}},
      {"empty lines before the type line and among the nodes are skipped",
       "[\nR1\n\n  \n10K\n\n]\n(\nN\n\nA-1\n   \nB-1\n\n)\n",
       {"10K=R1"},
       {"N: A/1 B/1"}},
      {"] as the type line: then everything up to the next ] is skipped",
       "[\nR1\n]\n(\nN\nA-1\nB-1\n)\n]\n(\nM\nC-1\nD-1\n)\n",
       {"]=R1"},
       {"M: C/1 D/1"}},
      {"an empty first line ends the block; its other lines are outside",
       "[\n\nR1\n10K\n]\n(\n\nN\nA-1\nB-1\n)\n(\nM\nC-1\nD-1\n)\n",
       {},
       {"M: C/1 D/1"}},
      {"without its ) a net takes the following lines as nodes",
       "(\nN\nA-1\n[\nR1\n10K\n]\nB-1\n)\n",
       {},
       {"N: A/1 / / / / B/1"}},
      {"without its ] a component block skips whole net blocks",
       "[\nR1\n10K\n(\nN\nA-1\nB-1\n)\n]\n(\nM\nC-1\nD-1\n)\n",
       {"10K=R1"},
       {"M: C/1 D/1"}},
      {"the net-name line may be anything not empty", "(\n)\nA-1\nB-1\n)\n", {}, {"): A/1 B/1"}},
      {") right after the name gives no net; the block ends there",
       "(\nN\n)\nA-1\nB-1\n)\n",
       {},
       {}},
      {"a net of one node is dropped", "(\nN\nA-1\n)\n(\nM\nC-1\nC-1\n)\n", {}, {"M: C/1 C/1"}},
      {"letters upper-cased",
       "[\nr1\ncap\n]\n(\ngnd\nr1-2\nc1/2\n)\n",
       {"CAP=R1"},
       {"GND: R1/2 C1/2"}},
      {"blocks in any order",
       "(\nN1\nA-1\nB-1\n)\n[\nR1\n10K\n]\n(\nN2\nC-1\nD-1\n)\n",
       {"10K=R1"},
       {"N1: A/1 B/1", "N2: C/1 D/1"}},
      {"0x1A ends the input", "(\nN\nA-1\nB-1\n)\n\x1a(\nM\nC-1\nD-1\n)\n", {}, {"N: A/1 B/1"}},
      {"0xFF is ordinary data",
       "[\nR1\n\xff\n]\n(\n\xff\nA-\xff\nB-1\n)\n",
       {"\xff=R1"},
       {"\xff: A/\xff B/1"}},
  };
  for (const ReadCase& c : cases) {
    netlist list;
    EXPECT_EQ(ReadNetText(list, c.text), 0) << c.what;
    EXPECT_EQ(Entries(list), c.entries) << c.what;
    EXPECT_EQ(Nets(list), c.nets) << c.what;
  }
}

// The input holds exactly the lines of the file, with or without a final line
// feed; a block still open at its end is not completed.
TEST(NetReaderTest, TheEndOfTheInput) {
  const ReadCase cases[] = {
      {"a last ) without line feed closes its net", "(\nN\nA-1\nB-1\n)", {}, {"N: A/1 B/1"}},
      {"a last type line without line feed", "[\nR1\n10K", {"10K=R1"}, {}},
      {"a last reference line with line feed makes no entry", "[\nR1\n", {}, {}},
      {"a last reference line without line feed makes no entry", "[\nR1", {}, {}},
      {"a net block open at the end is not completed", "(\nN\nA-1\nB-1\n", {}, {}},
      {"a last net-name line", "(\nN", {}, {}},
      {"a component block open at the end keeps its entries", "[\nR1\n10K\n\n", {"10K=R1"}, {}},
  };
  for (const ReadCase& c : cases) {
    netlist list;
    EXPECT_EQ(ReadNetText(list, c.text), 0) << c.what;
    EXPECT_EQ(Entries(list), c.entries) << c.what;
    EXPECT_EQ(Nets(list), c.nets) << c.what;
  }
}

TEST(NetReaderTest, StateAfterABlock) {
  netlist list;
  ASSERT_EQ(ReadNetText(list, "[\nR 1\n1 0K\n"), 0);
  EXPECT_EQ(list.mode, 2);
  EXPECT_EQ(Str(list.namenet), "10K");
  EXPECT_EQ(Str(list.onenet), "");

  netlist open;
  ASSERT_EQ(ReadNetText(open, "(\nN 1\nA - 1\n\n  \nB-1\n"), 0);
  EXPECT_EQ(open.mode, 1);
  EXPECT_EQ(Str(open.namenet), "N1");
  EXPECT_EQ(Str(open.onenet), "A-1 B-1 ");

  // A component block that ends after its reference line leaves namenet
  // empty, whatever net came before.
  netlist cut;
  ASSERT_EQ(ReadNetText(cut, "(\nN1\nA-1\nB-1\n)\n[\nR1\n"), 0);
  EXPECT_EQ(cut.mode, 1);
  EXPECT_EQ(Str(cut.namenet), "");
  EXPECT_EQ(Str(cut.onenet), "R1");
}

TEST(NetReaderTest, EachReadStartsOutsideBlocksAndAppends) {
  netlist list;
  ASSERT_EQ(ReadNetText(list, "(\nN\nA-1\nB-1\n)\n(\nOPEN\nC-1\n"), 0);
  ASSERT_EQ(ReadNetText(list, "[\nR1\n10K\n]\n(\nM\nD-1\nE-1\n)\n"), 0);
  EXPECT_EQ(Entries(list), (Strings{"10K=R1"}));
  EXPECT_EQ(Nets(list), (Strings{"N: A/1 B/1", "M: D/1 E/1"}));
}

// A net block whose node lines, each with its space, gather `characters`.
std::string NetGathering(std::size_t characters) {
  std::string text = "(\nN\n";
  std::size_t gathered = 0;
  while (gathered < characters) {
    const std::size_t node = std::min<std::size_t>(999, characters - gathered - 1);
    text += "A-" + std::string(node - 2, '1') + "\n";
    gathered += node + 1;
  }
  return text + ")\n";
}

TEST(NetReaderTest, NodesGatheringPastTheStringLimitAreAReadFailure) {
  netlist fits;
  EXPECT_EQ(ReadNetText(fits, NetGathering(65534)), 0);
  ASSERT_EQ(fits.Items.GetCount(), 1);
  EXPECT_EQ(fits.Net(0)->Items.GetCount(), 66);

  netlist over;
  EXPECT_EQ(ReadNetText(over, NetGathering(65535) + "(\nM\nC-1\nD-1\n)\n"), kReadFailed);
  EXPECT_EQ(over.fault, kStatementTooLong);
  EXPECT_EQ(over.Items.GetCount(), 0);
}

TEST(NetReaderTest, ATypeTextPastTheStringLimitIsAReadFailure) {
  // The type text is taken with a space on either side.
  netlist fits;
  EXPECT_EQ(ReadNetText(fits, "[\nR1\n" + std::string(65532, 'T') + "\n]\n"), 0);
  ASSERT_EQ(fits.TComp.GetCount(), 1);
  EXPECT_EQ(Str(fits.Entry(0)->Comp), std::string(65532, 'T'));

  netlist over;
  EXPECT_EQ(ReadNetText(over, "[\nR1\n" + std::string(65533, 'T') + "\n]\n(\nM\nC-1\nD-1\n)\n"),
            kReadFailed);
  EXPECT_EQ(over.fault, kStatementTooLong);
  EXPECT_EQ(over.TComp.GetCount(), 0);
  EXPECT_EQ(over.Items.GetCount(), 0);
}

void AddNetTo(netlist& list, const char* name, const char* pins) {
  list.namenet = name;
  list.onenet = pins;
  list.AddNet();
}

// An entry made as the netlist makes its records: in its store.
void AddEntryTo(netlist& list, const char* comp, const char* name) {
  auto* entry = list.store.Make<CompName>();
  entry->Comp = comp;
  entry->Name = name;
  list.TComp.Add(entry);
}

class NetFileTest : public testing::ScratchFileTest {
 protected:
  NetFileTest() : ScratchFileTest("out.net") {}
};

TEST_F(NetFileTest, EmptyNetlistIsAnEmptyFile) {
  netlist list;
  list.mode = 7;
  ASSERT_EQ(list.WriteToFileNET(Path()), 0);
  EXPECT_EQ(list.mode, 0);
  std::ifstream in(path_, std::ios::binary);
  ASSERT_TRUE(in.good());
  EXPECT_EQ(Written(), "");
}

TEST_F(NetFileTest, WorkedExampleAndReadBack) {
  netlist list;
  AddEntryTo(list, "10K", "R1");
  AddEntryTo(list, "CAP", "C1");
  AddNetTo(list, "GND", "R1/2 C1/2");
  ASSERT_EQ(list.WriteToFileNET(Path()), 0);
  EXPECT_EQ(Written(), Crlf(kWorkedExample));

  netlist again;
  again.mode = 2;
  ASSERT_EQ(again.ReadFromFileNET(Path()), 0);
  EXPECT_EQ(Entries(again), (Strings{"10K=R1", "CAP=C1"}));
  EXPECT_EQ(Nets(again), (Strings{"GND: R1/2 C1/2"}));
}

TEST_F(NetFileTest, RoundTrip) {
  netlist list;
  AddEntryTo(list, "10K", "R1");
  AddEntryTo(list, "10K", "R2");
  AddEntryTo(list, "74HC00", "U1");
  AddNetTo(list, "VCC", "U1/14 R1/1 R2/1 C1/1 U2/14 U3/14 U4/14 J1/1");
  AddNetTo(list, "GND", "U1/7 C1/2");
  AddNetTo(list, "N$1", "R1/2 R1/2");
  ASSERT_EQ(list.WriteToFileNET(Path()), 0);

  netlist again;
  ASSERT_EQ(again.ReadFromFileNET(Path()), 0);
  EXPECT_EQ(Entries(again), Entries(list));
  EXPECT_EQ(Nets(again), Nets(list));
}

TEST_F(NetFileTest, WhatDoesNotReadBackTheSame) {
  netlist list;
  AddEntryTo(list, "X", "");      // an empty reference line: the block is dropped
  AddEntryTo(list, "", "R9");     // an empty type line: "]" becomes the type ...
  AddEntryTo(list, "10K", "R1");  // ... and this block is skipped to its "]"
  AddNetTo(list, "", "A/1 B/1");  // an empty net-name line: the block is dropped
  AddNetTo(list, "N", "U1-A/3 B/1");
  ASSERT_EQ(list.WriteToFileNET(Path()), 0);
  EXPECT_EQ(Written(), Crlf("[\n\nX\n\n\n\n\n]\n"
                            "[\nR9\n\n\n\n\n\n]\n"
                            "[\nR1\n10K\n\n\n\n\n]\n"
                            "(\n\nA-1\nB-1\n)\n"
                            "(\nN\nU1-A-3\nB-1\n)\n"));

  netlist again;
  ASSERT_EQ(again.ReadFromFileNET(Path()), 0);
  EXPECT_EQ(Entries(again), (Strings{"]=R9"}));
  EXPECT_EQ(Nets(again), (Strings{"N: U1/A-3 B/1"}));
}

TEST_F(NetFileTest, FilesThatCannotBeOpened) {
  netlist list;
  list.mode = 2;
  EXPECT_EQ(list.ReadFromFileNET(TString((dir_ + "/missing.net").c_str())), kCannotOpen);
  EXPECT_EQ(list.mode, 0);

  AddNetTo(list, "N", "A/1 B/1");
  list.mode = 1;
  EXPECT_EQ(list.WriteToFileNET(TString((dir_ + "/no/such/dir/x.net").c_str())), kCannotOpen);
  EXPECT_EQ(list.mode, 0);
}

TEST(NetReaderTest, TheReaderLeavesWhatTheLineHandlersLeave) {
  // Node lines with carriage returns, tabs, comments and a line longer than
  // a chunk, which the reader takes another way than the common ones, and
  // lines of one pin, of none and of several, with either separator or both.
  static const std::string kLong = "X-" + std::string(300, 'y');
  const char* const pieces[] = {
      "[",    "(",        "]",      ")",      "",         " ",         "R1,R2",       "10k",
      "U1-2", " u3 - 4 ", "% note", "N1 % x", "C1-1 C2",  "( ",        " ] ",         "NET 5",
      "A-1",  "B/2",      "U5-6\r", "a\tb-1", "R7 -\r 8", "r9-%1",     kLong.c_str(), "A/B-C",
      "-5",   "U9-",      "/",      ",",      ";X",       "U1-2,U3-4", "J1/A-3;"};
  testing::ExpectTheSameAsByHandlersOnRandomTexts(pieces, ReadNetText,
                                                  testing::ByHandlers<ReadNetByHandlers>);
}

// Lines are prepared sixteen bytes at a time: every byte value (but the end
// of text) at the start, middle and end of lines within sixteen bytes, as a node, in the
// net's name and in a component entry, with either separator before or after.
TEST(NetReaderTest, EveryByteInLinesOfSixteenBytes) {
  std::string text;
  for (int c = 1; c < 256; ++c) {
    if (c == 0x1A) continue;
    const std::string b(1, static_cast<char>(c));
    text += "[\nR" + b + "1\n" + b + "k\n]\n";
    text += "(\nN" + b + "\n" + b + "U1-2\nU" + b + "/3\nA-" + b + "\nB-C/" + b + "\n";
    text += "A" + b + "/-1\n" + std::string(13, 'x') + b + "\n)\n";
  }
  testing::ExpectTheSameAsByHandlers(text, ReadNetText, testing::ByHandlers<ReadNetByHandlers>);
}

// A net whose node lines are one pin each but one, which holds two pins
// parted by each separator, or one pin with a byte about the separators; the
// lines of every length around the sixteen bytes taken at a time.
TEST(NetReaderTest, OneLineOfTwoPinsAmongLinesOfOne) {
  for (const char* middle : {" ", ",", ";", "/", "-", "--", ".", "0", ":", "%", "\t", "\x80"}) {
    for (std::size_t length = 0; length < 20; ++length) {
      const std::string pin = "U" + std::string(length, '7') + "-2";
      const std::string text = "(\nN1\nU1-2\n" + pin + middle + "u3-4\n" + pin + "\nu5/6\n)\n";
      testing::ExpectTheSameAsByHandlers(text, ReadNetText, testing::ByHandlers<ReadNetByHandlers>);
    }
  }
}

// Many nets of node lines of every length up to past sixteen bytes, mostly
// one pin of letters, digits and "-", now and then with a carriage return,
// a blank, "/" or a comma, over several blocks of the stream.
TEST(NetReaderTest, RunsOfOnePinLinesAcrossChunksAndBlocks) {
  std::mt19937 rng(23);
  const char kBytes[] = "U7-u-9A-1-2-3-4-5-Z\r /,";
  std::string text;
  while (text.size() < 300000) {
    text += "(\nN" + std::to_string(text.size()) + "\n";
    for (unsigned lines = rng() % 40; lines > 0; --lines) {
      const std::size_t length = rng() % 21;
      for (std::size_t i = 0; i < length; ++i) {
        const unsigned r = rng() % 100;
        text += kBytes[r < 95 ? r % 19 : 19 + r % 5];
      }
      text += '\n';
    }
    text += ")\n";
  }
  testing::ExpectTheSameAsByHandlers(text, ReadNetText, testing::ByHandlers<ReadNetByHandlers>);
}

// Reference, type and net-name lines of every length up to past two sixteen
// bytes, with a blank, "%", a zero byte or a lower-case letter anywhere.
TEST(NetReaderTest, BlockLinesOfEveryLengthAroundSixteenBytes) {
  std::string text;
  for (std::size_t length = 0; length <= 40; ++length) {
    for (const char b : {' ', '%', '\0', 'q', ',', '\r'}) {
      for (std::size_t at = 0; at <= length; at += 3) {
        std::string line(length, 'R');
        if (at < length) line[at] = b;
        text += "[\n" + line + "\n" + line + "\n]\n(\n" + line + "\nU1-2\n" + line + "\n)\n";
      }
    }
  }
  testing::ExpectTheSameAsByHandlers(text, ReadNetText, testing::ByHandlers<ReadNetByHandlers>);
}

// After its type line a component block ends at "]" alone: lines that come
// close to it, and empty ones, one after the other in every pair.
TEST(NetReaderTest, TheLinesThatEndAComponentBlockOrNot) {
  const char* const kLines[] = {"",   " ",   "]",   "] ", " ]", "]x", "x]",  "X]",
                                "]]", "]%c", "\r]", "[",  "(",  ")",  "\t]", "%]"};
  for (const char* first : kLines) {
    for (const char* second : kLines) {
      const std::string text = std::string("[\nR1\nT1\n") + first + "\n" + second +
                               "\n[\nR2\nT2\n]\n(\nN\nR1-1\nR2-1\n)\n";
      testing::ExpectTheSameAsByHandlers(text, ReadNetText, testing::ByHandlers<ReadNetByHandlers>);
    }
  }
}

// Random texts over a small alphabet of the bytes that matter to the reader,
// with line feeds common enough for most lines to be short.
TEST(NetReaderTest, RandomBytesOfASmallAlphabet) {
  std::mt19937 rng(31);
  const std::string kOthers("()[] /,;%\0", 11);
  const std::string kPin = "U7AB19u";
  for (int round = 0; round < 3000; ++round) {
    std::string text = round % 2 == 0 ? "(\nN\n" : "";
    for (std::size_t length = rng() % 200; length > 0; --length) {
      const unsigned r = rng() % 100;
      text += r < 12 ? '\n' : r < 16 ? '\r' : r < 26 ? '-' : r < 80 ? kPin[r % 7] : kOthers[r % 11];
    }
    if (round % 10 == 0) text.insert(rng() % (text.size() + 1), "\x1A");
    testing::ExpectTheSameAsByHandlers(text, ReadNetText, testing::ByHandlers<ReadNetByHandlers>);
    if (::testing::Test::HasFailure()) return;
  }
}

// A zero byte ends the text of its chunk, wherever it stands in a node line.
TEST(NetReaderTest, ZeroBytesInNodeLines) {
  using namespace std::string_literals;
  for (const std::string& node : {"U1-2\0junk"s, "\0U1-2"s, "U1\0%-2"s, "U1-2%\0x"s,
                                  "U1-" + std::string(260, '3') + "\0x"s}) {
    testing::ExpectTheSameAsByHandlers("(\nN1\n" + node + "\nU3-4\nU5-6\n)\n", ReadNetText,
                                       testing::ByHandlers<ReadNetByHandlers>);
  }
}

}  // namespace
}  // namespace vardelk
