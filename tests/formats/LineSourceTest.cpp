#include <gtest/gtest.h>

#include <random>
#include <string>

#include "formats/LineSource.h"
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

}  // namespace
}  // namespace vardelk
