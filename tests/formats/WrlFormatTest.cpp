#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "formats/ReadingByHandlers.h"
#include "helpers/ModelText.h"
#include "helpers/ScratchDir.h"
#include "model/Netlist.h"
#include "support/TextIn.h"

namespace vardelk {
namespace {

using testing::Nets;
using testing::Str;
using Strings = std::vector<std::string>;

int ReadWrlText(netlist& list, const std::string& text) {
  TextIn in;
  in.OpenMemory(text);
  return list.ReadWRL(in);
}

struct ReadCase {
  const char* what;
  std::string text;
  Strings nets;
};

TEST(WrlReaderTest, LinesMakeNets) {
  const ReadCase cases[] = {
      {"one header line per net",
       "GND R1/2 C1/2\nVCC U1/14 R1/1 R2/1\n",
       {"GND: R1/2 C1/2", "VCC: U1/14 R1/1 R2/1"}},
      {"blanks collapse; commas and semicolons separate too",
       "A   X/1,Y/1;Z/1    W/1\n",
       {"A: X/1 Y/1 Z/1 W/1"}},
      {"continuation lines add pins",
       "A X/1\n       Y/1\n          Z/1  W/1\n",
       {"A: X/1 Y/1 Z/1 W/1"}},
      {"a line of six characters is a name line naming the next net",
       "A X/1 Y/1\n  R1/2\n       P/1 Q/1\n",
       {"A: X/1 Y/1", "R1/2: P/1 Q/1"}},
      {"a name line may fill all six columns",
       "A X/1 Y/1\nAB X/1\n       P/1 Q/1\n",
       {"A: X/1 Y/1", "ABX/1: P/1 Q/1"}},
      {"seven characters with a non-blank in the first six start a net",
       "A X/1 Y/1\nAB X/12\n       Z/3\n",
       {"A: X/1 Y/1", "AB: X/12 Z/3"}},
      {"a name line with an inner blank is one name",
       "A X/1 Y/1\nB C\n       P/1 Q/1\n",
       {"A: X/1 Y/1", "BC: P/1 Q/1"}},
      {"a continuation line as the first line is a header", "       N1 X/1 Y/1\n", {"N1: X/1 Y/1"}},
      {"leading blanks before a name are not part of it",
       "A X/1 Y/1\n B P/1 Q/1\n  C R/1 S/1\n",
       {"A: X/1 Y/1", "B: P/1 Q/1", "C: R/1 S/1"}},
      {"a header drops one leading dot, a name line keeps it",
       ".VCC X/1 Y/1\n.V\n       P/1 Q/1\n",
       {"VCC: X/1 Y/1", ".V: P/1 Q/1"}},
      {"after a leading blank a dot stays in the name", " .W P/1 Q/1\n", {".W: P/1 Q/1"}},
      {"empty, blank and comment lines neither end nor start a net",
       "\n   \n% head\nA X/1 % first pin\n\n      \n%\n       Y/1\n",
       {"A: X/1 Y/1"}},
      {"a line of seven blanks adds no pin and ends nothing",
       "A X/1\n       \n       Y/1\n",
       {"A: X/1 Y/1"}},
      {"a tab in the first six columns is a non-blank",
       "A X/1 Y/1\n\tB P/1 Q/1\n",
       {"A: X/1 Y/1", "\tB: P/1 Q/1"}},
      {"a tab after six blanks belongs to a pin", "A X/1\n      \tY/1\n", {"A: X/1 \tY/1"}},
      {"letters upper-cased, high bytes kept", "gnd r1/2 c\xe9/1\n", {"GND: R1/2 C\xe9/1"}},
      {"a header without pins gives no net", "A\nB X/1 Y/1\nC\n", {"B: X/1 Y/1"}},
      {"a name line followed by a header gives no net",
       "A X/1 Y/1\nB\nC P/1 Q/1\n",
       {"A: X/1 Y/1", "C: P/1 Q/1"}},
      {"a net of one pin is dropped", "A X/1\nB X/1 Y/1\n", {"B: X/1 Y/1"}},
      {"0xFF is ordinary data",
       "A X/1 \xff/2\n\xff\n       P/1 Q/1\n",
       {"A: X/1 \xff/2", "\xff: P/1 Q/1"}},
      {"carriage returns are dropped and 0x1A ends the input",
       "A X/1 Y/1\r\n       Z/1\r\n\x1a"
       "B P/1 Q/1\n",
       {"A: X/1 Y/1 Z/1"}},
      {"an empty file", "", {}},
      {"blank and comment lines only", "  \n% x\n\n       \n", {}},
  };
  for (const ReadCase& c : cases) {
    netlist list;
    EXPECT_EQ(ReadWrlText(list, c.text), 0) << c.what;
    EXPECT_EQ(Nets(list), c.nets) << c.what;
    EXPECT_EQ(list.TComp.GetCount(), 0) << c.what;
  }
}

// The end of the input completes the net being read, with or without a final
// line feed and whatever kind of line came last.
TEST(WrlReaderTest, TheReaderLeavesWhatTheLineHandlerLeaves) {
  const char* const pieces[] = {"N1 U1-1 U2-2", "      U3-3  U4-4", "NET2", "  ",     "",
                                " .X A-1 B-2",  ".Y  C-1",          "ab",   "% c",    "N3 % D-1",
                                "    Z",        "LONGNAME A-1",     "u5-5", "       "};
  testing::ExpectTheSameAsByHandlersOnRandomTexts(pieces, ReadWrlText,
                                                  testing::ByHandlers<ReadWrlByHandlers>);
}

// The reader finds the items of most lines as it gathers their words; every
// shape of line it may take that way, or must leave to the common way, leaves
// what the line handler leaves, as the only line after a header, between
// other lines, and as the last line with or without its line feed.
TEST(WrlReaderTest, LinesWhoseItemsAreFoundAsTheyAreGathered) {
  const std::string word15 = "U123456789-1234";
  const std::string word16 = word15 + "5";
  const std::string word17 = word16 + "6";
  const std::string lines[] = {
      "N1 U1-1 U2-2",
      "       U1-1 U2-2",
      "          U1-1     U2-2",
      "       U1-1 U2-2   ",
      "       U1-1 U2-2 ",
      "N1   U1-1",
      "N1 ",
      "N1   ",
      "  N1 U1-1",
      " .N1 U1-1",
      "       U1-1,U2-2;U3-3",
      "       U1-1 , U2-2 ;U3-3",
      "       ,,U1-1;;",
      "       U1/1 U2-2/3 U3-4-5 U4 -1 5- /",
      "       U1-1 % U2-2",
      "       " + word15 + " " + word15,
      "       " + word16 + " " + word16,
      "       " + word17 + " " + word17,
      "       " + word16,
      "N1 " + word17,
      // 63, 64 and 65 characters, and more, with the most words.
      std::string(8, ' ') + "A-1 B-2 C-3 D-4 E-5 F-6 G-7 H-8 J-9 K-1 L-2 M-3 N-4 P-5",
      std::string(9, ' ') + "A-1 B-2 C-3 D-4 E-5 F-6 G-7 H-8 J-9 K-1 L-2 M-3 N-4 P-5",
      std::string(10, ' ') + "A-1 B-2 C-3 D-4 E-5 F-6 G-7 H-8 J-9 K-1 L-2 M-3 N-4 P-5",
      std::string(9, ' ') + "A-1 B-2 C-3 D-4 E-5 F-6 G-7 H-8 J-9 K-1 L-2 M-3 N-4 P-5 Q-6",
      "N1 A-1 B-2 C-3 D-4 E-5 F-6 G-7 H-8 J-9 K-1 L-2 M-3 N-4 P-5 Q-6 R-7 S-8 T-9 V-1",
      std::string(7, ' ') + "A-1" + std::string(40, ' ') + "B-2" + std::string(17, ' ') + "C-3",
      std::string(70, ' ') + "A-1",
      std::string(7, ' ') + "A-1" + std::string(70, ' '),
      "       U1-1\r U2-2\r",
      "       U1-1 U2-\r",
      "       U1-1 U2-2\x1aU3-3",
      "       a-1 b/2",
  };
  for (const std::string& line : lines) {
    for (const std::string& text :
         {"N0 X-1\n" + line + "\n", "N0 X-1\n" + line, "N0 X-1\n" + line + "\n       Y-2\nN9 Z-3\n",
          line + "\n       Y-2\n", line}) {
      testing::ExpectTheSameAsByHandlers(text, ReadWrlText, testing::ByHandlers<ReadWrlByHandlers>);
    }
  }
}

// Lines of words of every length up to 20 and runs of blanks, with pin
// separators, commas and semicolons, some short enough to name a net.
std::string RandomWrlLine(std::mt19937& random) {
  static const char kBytes[] = "AB1-/,;x";
  std::string line;
  if (random() % 2 == 0) line.append(6 + random() % 12, ' ');
  const int words = static_cast<int>(random() % 22);
  for (int w = 0; w < words; ++w) {
    const std::size_t length = 1 + random() % 20;
    for (std::size_t i = 0; i < length; ++i) {
      line += random() % 4 == 0 ? kBytes[random() % 8] : static_cast<char>('A' + random() % 8);
    }
    line.append(random() % 5 == 0 ? 1 + random() % 20 : 1, ' ');
  }
  if (random() % 2 == 0 && !line.empty()) line.pop_back();
  return line;
}

TEST(WrlReaderTest, RandomLinesLeaveWhatTheLineHandlerLeaves) {
  std::mt19937 random(5);
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) text += RandomWrlLine(random) + "\n";
    if (random() % 2 == 0) text.pop_back();
    testing::ExpectTheSameAsByHandlers(text, ReadWrlText, testing::ByHandlers<ReadWrlByHandlers>);
  }
}

// A line is handed out with the lines after it held behind it, of which some
// may follow within the sixteen bytes looked at once: lines of every length
// up to the end of the input, so that the bytes held past a line run out at
// every place.
TEST(WrlReaderTest, LinesNearTheEndOfWhatIsHeld) {
  for (std::size_t filler = 0; filler < 80; ++filler) {
    for (const char* last : {"       A-1 B-2", "       A-1 ", "N2 A-1", "   ", "       ABC"}) {
      const std::string text = "N1 X-1\n       " + std::string(filler, 'Q') + "\n" + last;
      testing::ExpectTheSameAsByHandlers(text, ReadWrlText, testing::ByHandlers<ReadWrlByHandlers>);
      testing::ExpectTheSameAsByHandlers(text + "\n", ReadWrlText,
                                         testing::ByHandlers<ReadWrlByHandlers>);
    }
  }
}

// A zero byte ends the text of its chunk wherever it stands, in a line that
// is prepared sixteen bytes at a time or not.
TEST(WrlReaderTest, ZeroBytesInLines) {
  for (const std::size_t at : {0, 3, 15, 16, 17, 31, 40}) {
    std::string line = "NET1 U1-1 u2-2 U3-3 U4-4 U5-5 U6-6 U7-7 U8-8";
    line[at] = 0;
    testing::ExpectTheSameAsByHandlers(line + "\nN2 A-1 B-2\n", ReadWrlText,
                                       testing::ByHandlers<ReadWrlByHandlers>);
  }
}

TEST(WrlReaderTest, TheEndOfTheInputCompletesTheLastNet) {
  const ReadCase cases[] = {
      {"header line, with line feed",
       "GND R1/2 C1/2\nVCC U1/14 R1/1\n",
       {"GND: R1/2 C1/2", "VCC: U1/14 R1/1"}},
      {"header line, no line feed",
       "GND R1/2 C1/2\nVCC U1/14 R1/1",
       {"GND: R1/2 C1/2", "VCC: U1/14 R1/1"}},
      {"continuation line, no line feed", "GND R1/2\n       C1/2", {"GND: R1/2 C1/2"}},
      {"continuation line with a comment, no line feed",
       "GND R1/2\n       C1/2 % last",
       {"GND: R1/2 C1/2"}},
      {"blank line, no line feed", "GND R1/2 C1/2\n   ", {"GND: R1/2 C1/2"}},
      {"short name line, no line feed: the named net has no pins",
       "GND R1/2 C1/2\nVCC",
       {"GND: R1/2 C1/2"}},
      {"name line then one continuation line, no line feed",
       "A X/1 Y/1\nB\n       P/1 Q/1",
       {"A: X/1 Y/1", "B: P/1 Q/1"}},
      {"0x1A inside the last line", "A X/1 Y/1\x1a Z/1\n", {"A: X/1 Y/1"}},
  };
  for (const ReadCase& c : cases) {
    netlist list;
    EXPECT_EQ(ReadWrlText(list, c.text), 0) << c.what;
    EXPECT_EQ(Nets(list), c.nets) << c.what;
  }
}

TEST(WrlReaderTest, StateAfterTheRead) {
  netlist list;
  ASSERT_EQ(ReadWrlText(list, "A X/1 Y/1\n.B P/1 Q/1"), 0);
  EXPECT_EQ(list.mode, 1);
  EXPECT_EQ(Str(list.namenet), "B");
  EXPECT_EQ(Str(list.onenet), "");

  netlist empty;
  ASSERT_EQ(ReadWrlText(empty, "\n  \n"), 0);
  EXPECT_EQ(empty.mode, 0);
}

TEST(WrlReaderTest, EachReadStartsBetweenNetsAndAppends) {
  netlist list;
  ASSERT_EQ(ReadWrlText(list, "A X/1 Y/1\n"), 0);
  // Were the read to go on in the state the first one left, this line would
  // continue net A instead of starting N.
  ASSERT_EQ(ReadWrlText(list, "       N P/1 Q/1\n"), 0);
  EXPECT_EQ(Nets(list), (Strings{"A: X/1 Y/1", "N: P/1 Q/1"}));
}

// Header "AB X/12" (long enough to start a net in any state) gathers " X/12 ",
// six characters; then continuation lines of six blanks and one token each add
// the token and two blanks.
std::string NetGathering(std::size_t characters) {
  std::string text = "AB X/12\n";
  std::size_t gathered = 6;
  while (gathered < characters) {
    const std::size_t token = std::min<std::size_t>(998, characters - gathered - 2);
    text += "      P/" + std::string(token - 2, '9') + "\n";
    gathered += token + 2;
  }
  return text;
}

TEST(WrlReaderTest, ANetGatheringPastTheStringLimitIsAReadFailure) {
  netlist fits;
  EXPECT_EQ(ReadWrlText(fits, NetGathering(65534)), 0);
  ASSERT_EQ(fits.Items.GetCount(), 1);
  EXPECT_EQ(fits.Net(0)->Items.GetCount(), 67);

  netlist over;
  EXPECT_EQ(ReadWrlText(over, "B X/1 Y/1\n" + NetGathering(65535) + "C X/1 Y/1\n"), kReadFailed);
  EXPECT_EQ(over.fault, kStatementTooLong);
  // The nets before are kept; the one that broke the limit and all after it
  // are not.
  ASSERT_EQ(over.Items.GetCount(), 1);
  EXPECT_EQ(testing::NetText(*over.Net(0)), "B: X/1 Y/1");
}

// A statement gathered from lines of short words, which have runs of
// blanks to collapse: `characters` in all with the space after each line's
// text (at least 11). The header "AB X-1" gathers " X-1 ", five.
std::string ShortWordGathering(std::size_t characters, const std::string& indent) {
  // Each of these gathers " P-1 Q-2 R-3 " and its space, 14.
  static const char* const kWords[] = {"P-1 Q-2 R-3 ", "P-1   Q-2  R-3  ", "P-1 Q-2    R-3 "};
  std::string text = "AB X-1\n";
  std::size_t gathered = 5;
  for (std::size_t line = 0; gathered < characters; ++line) {
    const std::size_t left = characters - gathered;
    if (left >= 14 + 6 || left == 14) {
      text += indent + kWords[line % 3] + "\n";
      gathered += 14;
    } else {
      // The last line, of one word: " P-1..." and the space.
      text += indent + "P-" + std::string(left - 4, '1') + "\n";
      gathered = characters;
    }
  }
  return text;
}

TEST(WrlReaderTest, TheStatementLimitCountsTheCollapsedText) {
  for (const std::string& indent :
       {std::string(7, ' '), std::string(16, ' '), std::string(40, ' ')}) {
    for (const std::size_t characters : {65533, 65534}) {
      netlist fits;
      const std::string text = ShortWordGathering(characters, indent);
      EXPECT_EQ(ReadWrlText(fits, text), 0) << characters;
      EXPECT_EQ(fits.fault, kNoFault);
      testing::ExpectTheSameAsByHandlers(text, ReadWrlText, testing::ByHandlers<ReadWrlByHandlers>);
    }
    for (const std::size_t characters : {65535, 65536}) {
      netlist over;
      const std::string text = ShortWordGathering(characters, indent) + "N2 A-1 B-2\n";
      EXPECT_EQ(ReadWrlText(over, text), kReadFailed) << characters;
      EXPECT_EQ(over.fault, kStatementTooLong);
      EXPECT_EQ(over.Items.GetCount(), 0);
      testing::ExpectTheSameAsByHandlers(text, ReadWrlText, testing::ByHandlers<ReadWrlByHandlers>);
    }
  }
}

TEST(WrlReaderTest, AFailedReadCompletesNoNet) {
  netlist list;
  EXPECT_EQ(ReadWrlText(list, "A X/1 Y/1\n" + std::string(65535, 'B') + "\n"), kReadFailed);
  EXPECT_EQ(list.fault, kLineTooLong);
  EXPECT_EQ(list.Items.GetCount(), 0);
}

std::string ManyNets(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "N X/1 Y/1\n";
  return text;
}

TEST(WrlReaderTest, TheLastNetBeyondTheNetLimitIsAReadFailure) {
  netlist full;
  EXPECT_EQ(ReadWrlText(full, ManyNets(32767)), 0);
  EXPECT_EQ(full.Items.GetCount(), 32767);

  // The 32768th net is the one that the end of the input completes.
  netlist over;
  EXPECT_EQ(ReadWrlText(over, ManyNets(32768)), kReadFailed);
  EXPECT_EQ(over.fault, kTooManyNets);
  EXPECT_EQ(over.Items.GetCount(), 32767);
}

class WrlFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::MakeScratchDir("wrl");
    ASSERT_FALSE(dir_.empty());
    path_ = dir_ + "/in.wrl";
  }
  void TearDown() override { testing::RemoveScratchDir(dir_); }
  std::string dir_;
  std::string path_;
};

TEST_F(WrlFileTest, ReadsAFile) {
  std::ofstream(path_, std::ios::binary) << "gnd r1/2\r\n       c1/2\r\nvcc u1/14 r1/1";
  netlist list;
  ASSERT_EQ(list.ReadFromFileWRL(TString(path_.c_str())), 0);
  EXPECT_EQ(Nets(list), (Strings{"GND: R1/2 C1/2", "VCC: U1/14 R1/1"}));
}

TEST_F(WrlFileTest, MissingFileCannotBeOpened) {
  netlist list;
  list.mode = 1;
  EXPECT_EQ(list.ReadFromFileWRL(TString((dir_ + "/missing.wrl").c_str())), kCannotOpen);
  EXPECT_EQ(list.mode, 0);
  EXPECT_EQ(list.Items.GetCount(), 0);
}

}  // namespace
}  // namespace vardelk
