#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "formats/Blanks.h"
#include "formats/LineSource.h"
#include "model/Netlist.h"
#include "support/SixteenBytes.h"
#include "support/TString.h"
#include "support/TextIn.h"

namespace vardelk {
namespace {

// Lines of blanks and letters with runs of every length, at the start, in
// the middle and at the end, and long enough for the eight-byte steps.
std::string RandomBlankLine(std::mt19937& random) {
  std::string line;
  const int length = static_cast<int>(random() % 48);
  while (static_cast<int>(line.size()) < length) {
    const int run = 1 + static_cast<int>(random() % 11);
    line.append(static_cast<std::size_t>(run), random() % 2 == 0 ? ' ' : 'x');
    if (random() % 3 == 0) line += 'y';
  }
  return line;
}

// The blank rules of the readers as the string operations have them.
TEST(LineSourceTest, BlanksAsTheStringOperationsHaveThem) {
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    const std::string line = RandomBlankLine(random);
    TString collapsed(line.c_str());
    collapsed.RemoveSeriesChar(' ');
    // With the pad that a line has past it.
    std::string bytes = line + std::string(kTextPad, '\0');
    auto* text = reinterpret_cast<unsigned char*>(bytes.data());
    const auto length = static_cast<std::uint16_t>(line.size());
    EXPECT_EQ(bytes.substr(0, CollapseBlanks(text, length)), collapsed.GetBuffer()) << line;

    TString removed(line.c_str());
    removed.Remove(' ');
    bytes = line + std::string(kTextPad, '\0');
    text = reinterpret_cast<unsigned char*>(bytes.data());
    EXPECT_EQ(bytes.substr(0, RemoveBlanks(text, length)), removed.GetBuffer()) << line;
  }
}

// Random texts of every kind of line: comments, zero bytes, carriage
// returns, lower case, lines longer than a chunk and than a block of the
// stream, a last line without line feed.
std::string RandomText(std::mt19937& random) {
  static const char* const kPieces[] = {"ab cd", "% note", "E % x", "",      "u1-14",
                                        "x\r",   "a\0b",   "%",     "  z  ", "n/1"};
  std::string text;
  const int lines = static_cast<int>(random() % 30);
  for (int i = 0; i < lines; ++i) {
    const std::uint32_t kind = random() % 12;
    if (kind < 10) {
      text += kPieces[kind];
    } else {
      text.append(random() % 700, kind == 10 ? 'q' : ' ');
      if (random() % 2 == 0) text += "%Q";
    }
    if (i + 1 < lines || random() % 2 == 0) text += "\n";
  }
  return text;
}

// The lines are those of the literal reading, each prepared as PrepareLine
// prepares a string; each is followed by its line feed, a zero byte or the
// "%" of its comment, and by its pad, which a memory checker sees read.
TEST(LineSourceTest, TheLinesOfTheLiteralReadingWithTheirPads) {
  std::mt19937 random(7);
  for (int round = 0; round < 500; ++round) {
    const std::string text = RandomText(random);
    std::vector<std::string> expected;
    TextIn literal;
    literal.OpenMemory(text);
    TString line;
    while (literal >> line) {
      PrepareLine(line);
      expected.emplace_back(line.GetBuffer(), line.Length());
    }
    TextIn in;
    in.OpenMemory(text);
    netlist list;
    LineSource lines(in, list);
    std::vector<std::string> seen;
    unsigned char* at = nullptr;
    std::uint16_t length = 0;
    while (lines.Next(&at, &length)) {
      seen.emplace_back(reinterpret_cast<const char*>(at), length);
      const unsigned char after = at[length];
      EXPECT_TRUE(after == '\n' || after == 0 || after == '%') << text;
      volatile unsigned char last = at[length + kTextPad - 1];
      (void)last;
    }
    EXPECT_EQ(seen, expected) << text;
  }
}

// A limit met by the netlist ends the lines.
TEST(LineSourceTest, AFaultEndsTheLines) {
  TextIn in;
  in.OpenMemory("A\nB\n");
  netlist list;
  LineSource lines(in, list);
  unsigned char* at = nullptr;
  std::uint16_t length = 0;
  ASSERT_TRUE(lines.Next(&at, &length));
  list.fault = kTooManyNets;
  EXPECT_FALSE(lines.Next(&at, &length));
}

}  // namespace
}  // namespace vardelk
