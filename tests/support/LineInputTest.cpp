#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "helpers/StringText.h"
#include "support/TString.h"
#include "support/TextIn.h"

namespace vardelk {
namespace {

using testing::Str;

// Every line a reader gets from the bytes, read the way the readers loop.
std::vector<std::string> ReadLines(const std::string& bytes) {
  TextIn in;
  in.OpenMemory(bytes);
  std::vector<std::string> lines;
  TString line;
  while (in >> line) lines.push_back(Str(line));
  EXPECT_FALSE(in.overlong());
  EXPECT_EQ(line.Length(), 0) << "a failed read leaves the string empty";
  return lines;
}

using Lines = std::vector<std::string>;

TEST(LineInputTest, AStreamDeliversExactlyItsLines) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"AB\nCD\n", {"AB", "CD"}},
      {"AB\nCD", {"AB", "CD"}},
      {"", {}},
      {"\n", {""}},
      {"\n\nA", {"", "", "A"}},
      {"A\r\nB\r\n\r\n", {"A", "B", ""}},
      {"A\rB\n", {"AB"}},
      {"AB\nC\x1A"
       "D\nE\n",
       {"AB", "C"}},
      {"\x1A"
       "AB\n",
       {}},
      {"\xFF\n\xFF", {"\xFF", "\xFF"}},
      {"A\xFF"
       "B\n",
       {"A\xFF"
        "B"}},
      {"\t lead and trail \t\n", {"\t lead and trail \t"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadLines(c.bytes), c.lines) << "bytes: " << c.bytes;
}

TEST(LineInputTest, LongLinesArriveWholeWhateverTheirChunking) {
  for (std::size_t length : {254u, 255u, 256u, 300u, 509u, 510u, 511u, 765u, 1000u}) {
    const std::string line(length, 'a');
    EXPECT_EQ(ReadLines(line + "\nB\n"), (Lines{line, "B"})) << length;
    EXPECT_EQ(ReadLines(line), (Lines{line})) << length << " without line feed";
  }
}

TEST(LineInputTest, AZeroByteDropsTheRestOfItsChunk) {
  EXPECT_EQ(ReadLines(std::string("AB\0CD\nEF\n", 9)), (Lines{"AB", "EF"}));
  EXPECT_EQ(ReadLines(std::string("\0X\n", 3)), (Lines{""}));

  // The rest of a long line beyond the chunk with the zero comes as a line
  // of its own.
  const std::string head(10, 'h');
  const std::string dropped(245, 'd');
  const std::string rest(45, 'r');
  EXPECT_EQ(ReadLines(head + '\0' + dropped.substr(1) + rest + "\nZ\n"), (Lines{head, rest, "Z"}));

  // A zero in a later chunk ends the line after that chunk.
  const std::string first(255, 'a');
  EXPECT_EQ(ReadLines(first + std::string("b\0c\nZ\n", 6)), (Lines{first + "b", "Z"}));
}

TEST(LineInputTest, TheLongestLineIsDeliveredAndALongerOneIsRefused) {
  const std::string longest(kMaxStringLength, 'x');
  EXPECT_EQ(ReadLines(longest + "\n" + longest), (Lines{longest, longest}));

  TextIn in;
  in.OpenMemory("A\n" + std::string(kMaxStringLength + 1, 'y') + "\nB\n");
  TString line;
  ASSERT_TRUE(in >> line);
  EXPECT_EQ(Str(line), "A");
  EXPECT_FALSE(in >> line);
  EXPECT_TRUE(in.overlong());
  EXPECT_TRUE(in.fail());
  EXPECT_EQ(line.Length(), 0);
  EXPECT_EQ(line.string, reinterpret_cast<unsigned char*>(&line.leng));
}

TEST(LineInputTest, TheEndOfTheStreamEmptiesTheStringAndFails) {
  TextIn in;
  in.OpenMemory("AB");
  TString line("old contents");
  ASSERT_TRUE(in >> line);
  EXPECT_EQ(Str(line), "AB");
  EXPECT_TRUE(in.eof());
  EXPECT_FALSE(in >> line);
  EXPECT_TRUE(in.fail());
  EXPECT_FALSE(in.overlong());
  EXPECT_EQ(line.Length(), 0);
  EXPECT_EQ(line.string, reinterpret_cast<unsigned char*>(&line.leng));
}

TEST(LineInputTest, ALineEndingInTheLastLineFeedLeavesTheEndUnseen) {
  TextIn in;
  in.OpenMemory("AB\n");
  TString line;
  ASSERT_TRUE(in >> line);
  EXPECT_FALSE(in.eof());
  EXPECT_FALSE(in >> line);
  EXPECT_TRUE(in.eof());
}

TEST(LineInputTest, ReadingAChunk) {
  TextIn in;
  in.OpenMemory("ABCD\nEF\n\nG");
  unsigned char buff[8];
  std::memset(buff, '#', sizeof buff);

  EXPECT_EQ(istream_get(in, buff, 0, '\n'), 0);
  EXPECT_EQ(buff[0], '#');
  EXPECT_EQ(istream_get(in, buff, 1, '\n'), 0);
  EXPECT_EQ(buff[0], 0);

  EXPECT_EQ(istream_get(in, buff, 3, '\n'), 2);
  EXPECT_STREQ(reinterpret_cast<char*>(buff), "AB");
  EXPECT_EQ(istream_get(in, buff, 3, '\n'), 2);
  EXPECT_STREQ(reinterpret_cast<char*>(buff), "CD");
  // Only the line feed is left of the line: taken, and the text is empty.
  EXPECT_EQ(istream_get(in, buff, 3, '\n'), 1);
  EXPECT_STREQ(reinterpret_cast<char*>(buff), "");
  EXPECT_EQ(istream_get(in, buff, sizeof buff, '\n'), 3);
  EXPECT_STREQ(reinterpret_cast<char*>(buff), "EF");
  EXPECT_EQ(istream_get(in, buff, sizeof buff, '\n'), 1);
  EXPECT_STREQ(reinterpret_cast<char*>(buff), "");
  EXPECT_EQ(istream_get(in, buff, sizeof buff, '\n'), 1);
  EXPECT_STREQ(reinterpret_cast<char*>(buff), "G");
  EXPECT_TRUE(in.eof());
  EXPECT_EQ(istream_get(in, buff, sizeof buff, '\n'), 0);
  EXPECT_STREQ(reinterpret_cast<char*>(buff), "");
}

}  // namespace
}  // namespace vardelk
