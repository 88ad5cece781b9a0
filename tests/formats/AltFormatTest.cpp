#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/ReadingByHandlers.h"
#include "formats/TextForms.h"
#include "helpers/FileText.h"
#include "helpers/ModelText.h"
#include "helpers/ScratchFile.h"
#include "model/Netlist.h"
#include "platform/TextOut.h"

namespace vardelk {
namespace {

using testing::AltText;
using testing::Crlf;
using testing::Entries;
using testing::Nets;
using testing::ReadAltText;
using Strings = std::vector<std::string>;

struct ReadCase {
  const char* what;
  std::string text;
  Strings entries;
  Strings nets;
};

TEST(AltReaderTest, CutsTheFileIntoStatements) {
  const ReadCase cases[] = {
      {"worked example",
       AltText("10K = R1;\n10K = R2;\nCAP = C1;\n",
               "GND = R1/2 , C1/2;\nVCC = U1/14 , R1/1 , R2/1 , C1/1 , U2/14 , U3/14 , \n"
               "        U4/14 , J1/1;\n"),
       {"10K=R1", "10K=R2", "CAP=C1"},
       {"GND: R1/2 C1/2", "VCC: U1/14 R1/1 R2/1 C1/1 U2/14 U3/14 U4/14 J1/1"}},
      {"no keyword line", "GND = A/1 B/2;\n", {}, {}},
      {"empty file", "", {}, {}},
      {"keywords in any case, with spaces and comments",
       "parts\n10k = r1, r2;\n N E T S % nets follow\ngnd = a/1 b/2;\n",
       {"10K=R1", "10K=R2"},
       {"GND: A/1 B/2"}},
      {"NETS; and a tab are no keywords", "NETS;\nN\tETS\nN = A/1 B/2;\n", {}, {}},
      {"statements sharing a line",
       "NETS\nN1 = A/1,B/2;N2 = C/1 D/1;\n",
       {},
       {"N1: A/1 B/2", "N2: C/1 D/1"}},
      {"text after a semicolon without '=' is dropped",
       "NETS\nN1 = A/1, B/2; C/3\n",
       {},
       {"N1: A/1 B/2"}},
      {"a statement over three lines, items kept apart by the line ends",
       "NETS\nN1 =\nA/1\nB/2;\n",
       {},
       {"N1: A/1 B/2"}},
      {"items without a statement are ignored",
       "NETS\nA/1, B/2;\nN = C/1 D/2;\n",
       {},
       {"N: C/1 D/2"}},
      {"NETS before PARTS: everything is a net", "NETS\nPARTS\n10K = R1, R2;\n", {}, {"10K: / /"}},
      {"a second PARTS line inside an open statement is an item",
       "PARTS\nPARTS\n10K = R1,\nPARTS\nR2;\n",
       {"10K=R1", "10K=PARTS", "10K=R2"},
       {}},
      {"a parts statement open at NETS hands its references to the first net",
       "PARTS\n10K = R1/1, R2/2\nNETS\nN = A/1;\n",
       {},
       {"N: R1/1 R2/2 A/1"}},
      {"a statement open at the end is never handed over",
       "NETS\nN1 = A/1 B/2;\nN2 = C/1 D/2",
       {},
       {"N1: A/1 B/2"}},
      {"a net of one pin is dropped", "NETS\nN1 = A/1;\nN2 = A/1 A/1;\n", {}, {"N2: A/1 A/1"}},
      {"CR dropped, 0x1A ends the input",
       "NETS\r\nN1 = A/1 B/2;\r\n\x1aN2 = C/1 D/2;\n",
       {},
       {"N1: A/1 B/2"}},
      {"0xFF is ordinary data", "NETS\nN\xff = A/\xff B/2;\n", {}, {"N\xff: A/\xff B/2"}},
  };
  for (const ReadCase& c : cases) {
    netlist list;
    EXPECT_EQ(ReadAltText(list, c.text), 0) << c.what;
    EXPECT_EQ(Entries(list), c.entries) << c.what;
    EXPECT_EQ(Nets(list), c.nets) << c.what;
  }
}

TEST(AltReaderTest, StateAfterAnOpenStatement) {
  netlist list;
  ASSERT_EQ(ReadAltText(list, "NETS\nN1 = A/1\nB/2\n"), 0);
  EXPECT_EQ(list.mode, 1);
  EXPECT_EQ(testing::Str(list.onenet), " A/1 B/2 ");
  EXPECT_EQ(testing::Str(list.namenet), "N1 ");
}

TEST(AltReaderTest, AStatementPastTheStringLimitIsAReadFailure) {
  std::string text = "NETS\nN = ";
  for (int i = 0; i < 7000; ++i) text += "U123/14 , \n";  // about 77,000 characters gathered
  text += "A/1;\n";
  netlist list;
  EXPECT_EQ(ReadAltText(list, text), kReadFailed);
  EXPECT_EQ(list.fault, kStatementTooLong);
  EXPECT_EQ(list.Items.GetCount(), 0);
}

TEST(AltReaderTest, ALineLongerThanAStringIsAReadFailure) {
  netlist list;
  EXPECT_EQ(ReadAltText(list, "NETS\n" + std::string(65535, 'A') + "\n"), kReadFailed);
  EXPECT_EQ(list.fault, kLineTooLong);
  netlist fits;
  EXPECT_EQ(ReadAltText(fits, "NETS\nN = A/1 " + std::string(65522, 'B') + ";\n"), 0);
  EXPECT_EQ(fits.Items.GetCount(), 1);
}

TEST(AltReaderTest, TheReaderLeavesWhatTheLineHandlersLeave) {
  const char* const pieces[] = {"PARTS",
                                "NETS",
                                "n e t s",
                                "10K = R1 R2;",
                                "X = C1,",
                                "C2 ;",
                                "N1 = A/1",
                                "B-2,",
                                "C/3;",
                                "",
                                "N2 = D/4 E/5;F = G/6; H = ",
                                "I/7 % ;",
                                "J/8 ;",
                                "=",
                                "; ;",
                                "% N3 = K/9;"};
  testing::ExpectTheSameAsByHandlersOnRandomTexts(pieces, ReadAltText,
                                                  testing::ByHandlers<ReadAltByHandlers>);
}

// A zero byte ends the text of its chunk wherever it stands, in a line that
// is prepared sixteen bytes at a time or not.
TEST(AltReaderTest, ZeroBytesInLines) {
  using namespace std::string_literals;
  for (const std::size_t at : {0, 3, 15, 16, 17, 31, 40}) {
    std::string line = "NET1 = U1/1, u2/2, U3/3, U4/4, U5/5, U6/6;"s;
    line[at] = 0;
    testing::ExpectTheSameAsByHandlers("PARTS\nNETS\n" + line + "\nN2 = A/1 B/2;\n", ReadAltText,
                                       testing::ByHandlers<ReadAltByHandlers>);
  }
}

TEST(AltReaderTest, MissingFileCannotBeOpened) {
  netlist list;
  EXPECT_EQ(list.ReadFromFileALT(TString("/nonexistent/dir/x.alt")), kCannotOpen);
}

std::string NetForm(int pins) {
  auto* net = new circuit;
  net->name = "N";
  for (int i = 1; i <= pins; ++i) {
    net->Items.Add(CreatePin(TString(("P/" + std::to_string(i)).c_str())));
  }
  TextOut os;
  os.AttachMemory(false);
  os << *net;
  delete net;
  return os.Memory();
}

TEST(AltTextFormTest, BreaksAfterEverySixthPinThatIsNotTheLast) {
  EXPECT_EQ(NetForm(0), "N = \n");
  EXPECT_EQ(NetForm(1), "N = P/1;\n");
  EXPECT_EQ(NetForm(6), "N = P/1 , P/2 , P/3 , P/4 , P/5 , P/6;\n");
  EXPECT_EQ(NetForm(7), "N = P/1 , P/2 , P/3 , P/4 , P/5 , P/6 , \n        P/7;\n");
  EXPECT_EQ(NetForm(12),
            "N = P/1 , P/2 , P/3 , P/4 , P/5 , P/6 , \n"
            "        P/7 , P/8 , P/9 , P/10 , P/11 , P/12;\n");
  EXPECT_EQ(NetForm(13),
            "N = P/1 , P/2 , P/3 , P/4 , P/5 , P/6 , \n"
            "        P/7 , P/8 , P/9 , P/10 , P/11 , P/12 , \n        P/13;\n");
}

class AltWriterTest : public testing::ScratchFileTest {
 protected:
  AltWriterTest() : ScratchFileTest("out.alt") {}
};

TEST_F(AltWriterTest, EmptyNetlist) {
  netlist list;
  list.mode = 7;
  ASSERT_EQ(list.WriteToFileALT(TString(path_.c_str())), 0);
  EXPECT_EQ(list.mode, 0);
  EXPECT_EQ(Written(), Crlf(AltText("", "")));
}

TEST_F(AltWriterTest, WorkedExampleAndReadBack) {
  const std::string text =
      AltText("10K = R1;\n10K = R2;\nCAP = C1;\n",
              "GND = R1/2 , C1/2;\nVCC = U1/14 , R1/1 , R2/1 , C1/1 , U2/14 , U3/14 , \n"
              "        U4/14 , J1/1;\n");
  netlist list;
  ASSERT_EQ(ReadAltText(list, text), 0);
  ASSERT_EQ(list.WriteToFileALT(TString(path_.c_str())), 0);
  EXPECT_EQ(Written(), Crlf(text));

  netlist again;
  ASSERT_EQ(again.ReadFromFileALT(TString(path_.c_str())), 0);
  EXPECT_EQ(Nets(again), Nets(list));
  EXPECT_EQ(Entries(again), Entries(list));
}

TEST_F(AltWriterTest, MissingDirectoryCannotBeOpened) {
  netlist list;
  EXPECT_EQ(list.WriteToFileALT(TString((dir_ + "/no/such/dir/x.alt").c_str())), kCannotOpen);
}

}  // namespace
}  // namespace vardelk
