#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "e2e/Harness.h"

namespace vardelk::e2e {
namespace {

// The ALT file written for a netlist that holds nothing.
const std::string kEmptyAlt = AltFile("", "");

// The nets of the example board, as both conversions write them.
const char kBoardNets[] =
    "GND = U1/7 , U2/1 , C1/2 , C2/2 , J1/2 , J2/3;\n"
    "VCC = U1/14 , U2/8 , U2/4 , R1/1 , J1/1 , C2/1 , \n"
    "        U1/1;\n"
    "TRIG = U2/2 , U2/6 , R2/2 , C1/1;\n"
    "DIS = U2/7 , R1/2 , R2/1;\n"
    "OUT = U2/3 , U1/2;\n"
    "CLK = U1/3 , J2/1;\n"
    "NAND2 = U1/4 , U1/5 , U1/6 , J2/2;\n";

const std::string kBoardNetAlt = AltFile(
    "74HC00 = U1;\n"
    "NE555 = U2;\n"
    "10K = R1;\n"
    "10K = R2;\n"
    "100N = C1;\n"
    "10U = C2;\n"
    "CONN2 = J1;\n"
    "CONN3 = J2;\n",
    kBoardNets);

// The wire list holds no component entries.
const std::string kBoardWrlAlt = AltFile("", kBoardNets);

// Two nets, as most WRL cases below give them.
const std::string kGndVccAlt = AltFile("",
                                       "GND = U1/7 , U2/1;\n"
                                       "VCC = U1/14 , U2/8;\n");

const std::string kNetN = AltFile("", "N = A/1 , B/2;\n");

const char* const kOk = "\nok!\n";

Case Wrl(const std::string& name, const std::string& wrl, const std::string& alt) {
  return {name, {{"in.wrl", wrl}}, {"-tw", "in.wrl", "out.alt"}, kOk, 0, {{"out.alt", alt}}};
}

Case Net(const std::string& name, const std::string& net, const std::string& alt) {
  return {name, {{"in.net", net}}, {"-tn", "in.net", "out.alt"}, kOk, 0, {{"out.alt", alt}}};
}

TEST(ConvertWrlTest, Table) {
  const Case cases[] = {
      Wrl("the example wire list", ExampleFile("board.wrl"), kBoardWrlAlt),
      Wrl("header lines, final LF", "GND  U1-7 U2-1\nVCC  U1-14 U2-8\n", kGndVccAlt),
      Wrl("header lines, no final LF: the last net is kept", "GND  U1-7 U2-1\nVCC  U1-14 U2-8",
          kGndVccAlt),
      Wrl("a last continuation line without LF completes its net",
          "GND  U1-7\n       U2-1\nVCC  U1-14\n       U2-8", kGndVccAlt),
      Wrl("CR LF line ends", "GND  U1-7 U2-1\r\nVCC  U1-14 U2-8\r\n", kGndVccAlt),
      Wrl("continuation lines, a blank one among them; wrapped after six pins",
          "VCC    U1-14 U2-8\n"
          "       U2-4   R1-1\n"
          "          \n"
          "       J1-1 C2-1  U1-1\n",
          AltFile("",
                  "VCC = U1/14 , U2/8 , U2/4 , R1/1 , J1/1 , C2/1 , \n"
                  "        U1/1;\n")),
      Wrl("the first line indented by blanks is a header line", "       GND U1-7 U2-1\n",
          AltFile("", "GND = U1/7 , U2/1;\n")),
      Wrl("short name lines: a name alone, a name with an inner blank, six characters",
          "TRIG\n"
          "       U2-2 U2-6\n"
          "A B\n"
          "       C1-1 C2-1\n"
          "  R1-2\n"
          "       R2-1 R3-1\n",
          AltFile("",
                  "TRIG = U2/2 , U2/6;\n"
                  "AB = C1/1 , C2/1;\n"
                  "R1-2 = R2/1 , R3/1;\n")),
      Wrl("a last short name line without LF starts a net without pins",
          "GND  U1-7 U2-1\nVCC  U1-14 U2-8\nCLK", kGndVccAlt),
      Wrl("dot names: a header loses its dot, a name line keeps it; an indented header",
          ".CLK  U1-3 J2-1\n"
          ".X\n"
          "       A-1 B-1\n"
          "  VCC U1-14 U2-8\n",
          AltFile("",
                  "CLK = U1/3 , J2/1;\n"
                  ".X = A/1 , B/1;\n"
                  "VCC = U1/14 , U2/8;\n")),
      Wrl("tabs are ordinary characters: an indent by a tab starts a net, a tab joins two pins",
          "GND U1-7 U2-1\n"
          "\tVCC U1-14 U2-8\n"
          "CLK U1-3\tJ2-1 J2-2\n",
          AltFile("",
                  "GND = U1/7 , U2/1;\n"
                  "\tVCC = U1/14 , U2/8;\n"
                  "CLK = U1/3\tJ2-1 , J2/2;\n")),
      Wrl("an empty line inside a net neither ends nor starts one; commas and ';' separate",
          "GND  U1-7\n\n       U2-1\n .X  A-1,B-1;C-1\n",
          AltFile("",
                  "GND = U1/7 , U2/1;\n"
                  ".X = A/1 , B/1 , C/1;\n")),
      Wrl("comments, blank lines and lower case",
          "% wire list\n\ngnd  u1-7 u2-1 % ground\n   \n% only a comment\nvcc  u1-14 u2-8\n",
          kGndVccAlt),
      Wrl("nets of fewer than two pins are dropped", "N1 A-1\nN  A-1 B-2\nN3\n", kNetN),
      Wrl("bytes above 127 are kept", "N\xe4 a-1 b\xff-2\n",
          AltFile("", "N\xe4 = A/1 , B\xff/2;\n")),
      Wrl("an empty file", "", kEmptyAlt),
      Wrl("a last line with a comment and without LF", "GND  U1-7 U2-1\nVCC  U1-14 U2-8 % power",
          kGndVccAlt),
      Wrl("a last line of blanks without LF", "GND  U1-7 U2-1\nVCC  U1-14 U2-8\n    ", kGndVccAlt),
      Wrl("blank and comment lines only", "\n   \n% nothing\n", kEmptyAlt),
  };
  for (const Case& c : cases) Check(c);
}

TEST(ConvertNetTest, Table) {
  const Case cases[] = {
      Net("the example NET file", ExampleFile("board.net"), kBoardNetAlt),
      Net("a block with several references, spaces removed",
          "[\nR1,R2;R3\n10K\n]\n[\nC1, C 2\n100 n\n]\n",
          AltFile("10K = R1;\n"
                  "10K = R2;\n"
                  "10K = R3;\n"
                  "100N = C1;\n"
                  "100N = C2;\n",
                  "")),
      Net("spaces removed in names and nodes; one node line holding two nodes with a blank",
          "(\nVCC 5\nR1 - 2\nR1-2 C1-2\n ) \n", AltFile("", "VCC5 = R1/2 , R1/2C1-2;\n")),
      Net("two nodes on one line with a comma; nodes with slash and with two dashes",
          "(\nN\nA-1,B/2\nU2-A-3\n)\n", AltFile("", "N = A/1 , B/2 , U2/A-3;\n")),
      Net("a net block without ')' takes the following blocks as nodes",
          "(\nN1\nA-1\nB-1\n(\nN2\nC-1\nD-1\n)\n",
          AltFile("", "N1 = A/1 , B/1 , / , / , C/1 , D/1;\n")),
      Net("a component block without ']' skips up to the next ']'",
          "[\nR1\n10K\n(\nN1\nA-1\nB-1\n)\n]\n(\nN2\nC-1\nD-1\n)\n",
          AltFile("10K = R1;\n", "N2 = C/1 , D/1;\n")),
      Net("a block of '[', a reference and ']' takes ']' as its type",
          "[\nR1\n]\n(\nN\nA-1\nB-1\n)\n]\n(\nN\nA-1\nB-2\n)\n",
          AltFile("] = R1;\n", "N = A/1 , B/2;\n")),
      Net("a net block left open at the end is dropped", "(\nN\nA-1\nB-2\n)\n(\nM\nC-1\nD-1\n",
          kNetN),
      Net("an empty line after '(' or '[' ends the block",
          "(\n\nX-1\nY-1\n)\n[\n\nR1\n10K\n]\n(\nN\nA-1\nB-2\n)\n", kNetN),
      Net("openers with blanks or more text open nothing",
          " [\nR9\nX\n]\n(X\nM\nC-1\nD-1\n)\n"
          "( \nM\nC-1\nD-1\n)\n(\nN\nA-1\nB-2\n)\n",
          kNetN),
      Net("empty lines before the type and among the nodes are skipped",
          "[\nR1\n\n  \n10K\n\n]\n(\nN\n\nA-1\n   \nB-2\n)\n",
          AltFile("10K = R1;\n", "N = A/1 , B/2;\n")),
      Net("comments and lower case",
          "% parts\n[\nr1 % resistor\n10k\n]\n(% ground\ngnd\nr1-2 % pin\nc1-2\n)\n",
          AltFile("10K = R1;\n", "GND = R1/2 , C1/2;\n")),
      Net("a net of one node is dropped", "(\nM\nA-1\n)\n(\nN\nA-1\nB-2\n)\n", kNetN),
      Net("a last ')' without LF closes its net", "(\r\nN\r\nA-1\r\nB-2\r\n)", kNetN),
      Net("a last type line without LF", "[\nR1\n10K", AltFile("10K = R1;\n", "")),
      Net("a last reference line with LF makes no entry", "(\nN\nA-1\nB-2\n)\n[\nR1\n", kNetN),
      Net("a last reference line without LF makes no entry", "(\nN\nA-1\nB-2\n)\n[\nR1", kNetN),
      Net("nets of 12 and 13 pins: a line break after every sixth pin that is not the last",
          "(\nN12\nA-1\nA-2\nA-3\nA-4\nA-5\nA-6\nA-7\nA-8\nA-9\nA-10\nA-11\nA-12\n)\n"
          "(\nN13\nA-1\nA-2\nA-3\nA-4\nA-5\nA-6\nA-7\nA-8\nA-9\nA-10\nA-11\nA-12\nA-13\n)\n",
          AltFile("",
                  "N12 = A/1 , A/2 , A/3 , A/4 , A/5 , A/6 , \n"
                  "        A/7 , A/8 , A/9 , A/10 , A/11 , A/12;\n"
                  "N13 = A/1 , A/2 , A/3 , A/4 , A/5 , A/6 , \n"
                  "        A/7 , A/8 , A/9 , A/10 , A/11 , A/12 , \n"
                  "        A/13;\n")),
      Net("a last ')' with a comment and without LF closes its net", "(\nN\nA-1\nB-2\n) % end",
          kNetN),
      Net("an empty file", "", kEmptyAlt),
  };
  for (const Case& c : cases) Check(c);
}

TEST(ConvertFilesTest, Table) {
  const std::string kIn = "(\nN\nA-1\nB-2\n)\n";
  const std::string kLongerOld =
      "an older file 2, longer than what replaces it\n" + std::string(500, 'x');
  const Case cases[] = {
      {"an existing file 2 is replaced",
       {{"in.net", kIn}, {"out.alt", kLongerOld}},
       {"-tn", "in.net", "out.alt"},
       kOk,
       0,
       {{"out.alt", kNetN}}},
      {"file 2 names file 1 with ./",
       {{"in.net", kIn}},
       {"-tn", "in.net", "./in.net"},
       kUsage,
       255,
       {{"in.net", kIn}}},
      {"file 1 named with ./, file 2 plainly",
       {{"in.wrl", "N A-1 B-2\n"}},
       {"-tw", "./in.wrl", "in.wrl"},
       kUsage,
       255,
       {{"in.wrl", "N A-1 B-2\n"}}},
      {"names equal ignoring case",
       {{"in.net", kIn}},
       {"-tn", "in.net", "IN.NET"},
       kUsage,
       255,
       {{"in.net", kIn}}},
      {"names equal ignoring case, file 2 missing",
       {{"a.wrl", "N A-1 B-2\n"}},
       {"-TW", "a.wrl", "A.wrl"},
       kUsage,
       255,
       {{"A.wrl", std::nullopt}}},
      {"missing file 1: no file 2",
       {},
       {"-tn", "missing.net", "out.alt"},
       " error read file {DIR}missing.net\n",
       2,
       {{"out.alt", std::nullopt}}},
      {"missing file 1: an existing file 2 untouched",
       {{"out.alt", kLongerOld}},
       {"-tw", "missing.wrl", "out.alt"},
       " error read file {DIR}missing.wrl\n",
       2,
       {{"out.alt", kLongerOld}}},
  };
  for (const Case& c : cases) Check(c);
}

TEST(ConvertFilesTest, DirectoryAsFileOneIsAReadFailure) {
  for (const char* command : {"-tn", "-tw"}) {
    SCOPED_TRACE(command);
    Scratch dir;
    ASSERT_EQ(mkdir(dir.Path("sub").c_str(), 0755), 0);
    const RunResult run = dir.Vardelk({command, "sub", "out.alt"});
    EXPECT_EQ(run.out, Shown(kBanner + (" error read file " + dir.prefix() + "sub\n")));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(dir.List(), std::vector<std::string>{"sub"});
  }
}

// A conversion whose file 2 is file 1 under another name is refused before
// anything is read or written.
TEST(ConvertFilesTest, LinkToFileOneIsRefused) {
  VARDELK_POSIX_ONLY("symbolic and hard links made by the build host");
  const std::string kIn = "(\nN\nA-1\nB-2\n)\n";
  struct Link {
    const char* name;
    int (*make)(const char*, const char*);
    bool relative;  // the link's target named relative to the link
  };
  for (const Link& kind : {Link{"symbolic link", symlink, true}, Link{"hard link", link, false}}) {
    for (bool linkIsFileTwo : {true, false}) {
      SCOPED_TRACE(std::string(kind.name) + (linkIsFileTwo ? " as file 2" : " as file 1"));
      Scratch dir;
      dir.Write("in.net", kIn);
      const std::string target = kind.relative ? "in.net" : dir.Path("in.net");
      ASSERT_EQ(kind.make(target.c_str(), dir.Path("other.net").c_str()), 0);
      const RunResult run = linkIsFileTwo ? dir.Vardelk({"-tn", "in.net", "other.net"})
                                          : dir.Vardelk({"-tn", "other.net", "in.net"});
      EXPECT_EQ(run.out, Shown(std::string(kBanner) + kUsage));
      EXPECT_EQ(run.status, 255);
      EXPECT_EQ(dir.Read("in.net"), kIn);
      EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.net", "other.net"}));
    }
  }
}

TEST(ConvertFilesTest, PathThroughADirectoryToFileOneIsRefused) {
  Scratch dir;
  ASSERT_EQ(mkdir(dir.Path("sub").c_str(), 0755), 0);
  dir.Write("in.wrl", "N A-1 B-2\n");
  const RunResult run = dir.Vardelk({"-tw", "in.wrl", "sub/../in.wrl"});
  EXPECT_EQ(run.out, Shown(std::string(kBanner) + kUsage));
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(dir.Read("in.wrl"), "N A-1 B-2\n");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.wrl", "sub"}));
  EXPECT_EQ(ListDirectory(dir.Path("sub")), std::vector<std::string>{});
}

// The compare command only tests the texts of the two names.
TEST(ConvertFilesTest, CompareAcceptsALinkToFileOne) {
  VARDELK_POSIX_ONLY("a symbolic link made by the build host");
  Scratch dir;
  dir.Write("a.alt", "NETS\nN = A/1, B/2;\n");
  ASSERT_EQ(symlink("a.alt", dir.Path("b.alt").c_str()), 0);
  const RunResult run = dir.Vardelk({"-c", "a.alt", "b.alt"});
  EXPECT_EQ(run.out, Shown(std::string(kBanner) + " netlist equal 1 nets! \nok!\n"));
  EXPECT_EQ(run.status, 0);
}

mode_t ModeOf(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

TEST(ConvertFilesTest, NewFileGetsTheUmaskExistingFileKeepsItsMode) {
  VARDELK_POSIX_ONLY("the umask and permission bits");
  Scratch dir;
  dir.Write("in.net", "(\nN\nA-1\nB-2\n)\n");
  RunResult run = dir.Vardelk({"-tn", "in.net", "new.alt"}, "umask 027");
  EXPECT_EQ(run.out, Shown(kBanner + std::string(kOk)));
  EXPECT_EQ(ModeOf(dir.Path("new.alt")), 0640u);

  dir.Write("old.alt", "old");
  ASSERT_EQ(chmod(dir.Path("old.alt").c_str(), 0604), 0);
  run = dir.Vardelk({"-tn", "in.net", "old.alt"}, "umask 077");
  EXPECT_EQ(run.out, Shown(kBanner + std::string(kOk)));
  EXPECT_EQ(dir.Read("old.alt"), kNetN);
  EXPECT_EQ(ModeOf(dir.Path("old.alt")), 0604u);
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.net", "new.alt", "old.alt"}));
}

TEST(ConvertFilesTest, SymbolicLinkAsFileTwoReplacesItsTarget) {
  VARDELK_POSIX_ONLY("a symbolic link made by the build host");
  Scratch dir;
  ASSERT_EQ(mkdir(dir.Path("sub").c_str(), 0755), 0);
  dir.Write("in.net", "(\nN\nA-1\nB-2\n)\n");
  dir.Write("sub/target.alt", "old");
  ASSERT_EQ(symlink("sub/target.alt", dir.Path("out.alt").c_str()), 0);
  const RunResult run = dir.Vardelk({"-tn", "in.net", "out.alt"});
  EXPECT_EQ(run.out, Shown(kBanner + std::string(kOk)));
  EXPECT_EQ(run.status, 0);
  struct stat st;
  ASSERT_EQ(lstat(dir.Path("out.alt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(dir.Read("sub/target.alt"), kNetN);
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.net", "out.alt", "sub"}));
  // Nothing but the target beside it: no temporary file left there.
  EXPECT_EQ(ListDirectory(dir.Path("sub")), std::vector<std::string>{"target.alt"});
}

}  // namespace
}  // namespace vardelk::e2e
