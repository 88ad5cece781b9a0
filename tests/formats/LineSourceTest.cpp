#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "formats/LineSource.h"
#include "model/Netlist.h"
#include "platform/TextIn.h"
#include "support/TString.h"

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
    std::string bytes = line;
    auto* text = reinterpret_cast<unsigned char*>(bytes.data());
    const auto length = static_cast<std::uint16_t>(bytes.size());
    EXPECT_EQ(bytes.substr(0, CollapseBlanks(text, length)), collapsed.GetBuffer()) << line;

    TString removed(line.c_str());
    removed.Remove(' ');
    bytes = line;
    text = reinterpret_cast<unsigned char*>(bytes.data());
    EXPECT_EQ(bytes.substr(0, RemoveBlanks(text, length)), removed.GetBuffer()) << line;
  }
}

// Each line with the bytes that may be read past it: its line feed (or the
// "%" of its comment) and the text after it, or nothing past a line taken
// the scanner's way.
TEST(LineSourceTest, TheBytesReadablePastALine) {
  const std::string text = "ab cd\n" + std::string(300, 'L') + "\nE % note\n\nlast";
  TextIn in;
  in.OpenMemory(text);
  netlist list;
  LineSource lines(in, list);
  std::vector<std::string> seen;
  unsigned char* line = nullptr;
  std::uint16_t length = 0;
  std::size_t readable = 0;
  LineMarks marks;
  while (lines.NextMarked(&line, &length, &readable, &marks)) {
    const std::string kept(reinterpret_cast<const char*>(line), length);
    seen.push_back(kept);
    ASSERT_GE(readable, length) << kept;
    const std::size_t at = text.find(kept == "E " ? std::string("E %") : kept + "\n");
    if (readable > length) {
      ASSERT_NE(at, std::string::npos) << kept;
      // Past the line the bytes are the text's, with letters upper-cased.
      for (std::size_t i = length; i < readable; ++i) {
        ASSERT_EQ(line[i], static_cast<unsigned char>(std::toupper(text[at + i]))) << kept << i;
      }
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"AB CD", std::string(300, 'L'), "E ", "", "LAST"}));
}

std::uint64_t PlacesOf(const std::string& line, const char* bytes) {
  std::uint64_t places = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (std::strchr(bytes, line[i]) != nullptr) places |= std::uint64_t{1} << i;
  }
  return places;
}

// The marks of each line as its bytes show them, for a line that ends within
// the marked characters while as many are held; none for any other.
TEST(LineSourceTest, TheMarksOfALine) {
  std::mt19937 random(3);
  static const char kBytes[] = " -/,;a%\0";
  std::string text;
  for (int i = 0; i < 400; ++i) {
    const std::size_t length = random() % 90;
    for (std::size_t k = 0; k < length; ++k) {
      text += random() % 3 == 0 ? kBytes[random() % 8] : static_cast<char>('A' + random() % 4);
    }
    text += "\n";
  }
  TextIn in;
  in.OpenMemory(text);
  netlist list;
  LineSource lines(in, list);
  unsigned char* line = nullptr;
  std::uint16_t length = 0;
  std::size_t readable = 0;
  LineMarks marks;
  std::size_t wide = 0;
  std::size_t at = 0;
  while (lines.NextMarked(&line, &length, &readable, &marks)) {
    const std::string raw = text.substr(at, text.find('\n', at) - at);
    at += raw.size() + 1;
    const std::string kept(reinterpret_cast<const char*>(line), length);
    if (!marks.wide) continue;
    ++wide;
    ASSERT_EQ(raw.find('\0'), std::string::npos) << raw;
    ASSERT_LE(std::min(raw.find('%'), raw.size()), std::size_t{63}) << raw;
    EXPECT_EQ(marks.blanks, PlacesOf(kept, " ")) << raw;
    EXPECT_EQ(marks.dashes, PlacesOf(kept, "-")) << raw;
    EXPECT_EQ(marks.unusual, PlacesOf(kept, "/,;")) << raw;
  }
  EXPECT_EQ(at, text.size());
  EXPECT_GT(wide, 100u);
}

}  // namespace
}  // namespace vardelk
