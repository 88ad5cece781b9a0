#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/LineScanner.h"
#include "support/TString.h"

namespace vardelk {
namespace {

struct Lines {
  std::vector<std::string> lines;
  bool overlong = false;
  bool operator==(const Lines& o) const { return lines == o.lines && overlong == o.overlong; }
};

Lines ByOperator(const std::string& bytes) {
  TextIn in;
  in.OpenMemory(bytes);
  Lines out;
  TString line;
  while (in >> line) out.lines.emplace_back(line.GetBuffer(), line.Length());
  out.overlong = in.overlong();
  return out;
}

Lines ByScanner(const std::string& bytes) {
  TextIn in;
  in.OpenMemory(bytes);
  LineScanner scanner(in);
  Lines out;
  unsigned char* line = nullptr;
  std::uint16_t length = 0;
  while (scanner.Next(&line, &length))
    out.lines.emplace_back(reinterpret_cast<char*>(line), length);
  out.overlong = in.overlong();
  EXPECT_TRUE(in.fail());
  return out;
}

// The chunk rules at their edges: lines of whole chunks, zero bytes at and
// around chunk ends, a last line without line feed, text-mode bytes, and
// lines at and over the string limit.
TEST(LineScannerTest, DeliversWhatTheLineInputDelivers) {
  std::vector<std::string> cases = {"",
                                    "\n",
                                    "AB\nCD",
                                    "AB\nCD\n",
                                    "\n\nA",
                                    "A\r\nB\r\n",
                                    "AB\nC\x1A"
                                    "D\n",
                                    std::string("A\0B\nC", 5),
                                    std::string("\0\n\0", 3)};
  for (std::size_t length : {254u, 255u, 256u, 509u, 510u, 511u}) {
    cases.push_back(std::string(length, 'a') + "\nB\n");
    cases.push_back(std::string(length, 'a'));
    for (std::size_t zero : {0u, 1u, 253u, 254u, 255u, 256u}) {
      if (zero >= length) continue;
      std::string line(length, 'x');
      line[zero] = '\0';
      cases.push_back(line + "\nNEXT\n");
      cases.push_back(line);
    }
  }
  for (std::size_t length : {65533u, 65534u, 65535u, 65790u}) {
    cases.push_back(std::string(length, 'L') + "\nAFTER\n");
    cases.push_back(std::string(length, 'L'));
  }
  for (const std::string& bytes : cases) {
    EXPECT_EQ(ByScanner(bytes), ByOperator(bytes)) << bytes.size() << " bytes";
  }
}

TEST(LineScannerTest, RandomBytesGiveTheSameLines) {
  // Rare line feeds and zero bytes, so that lines run over several chunks;
  // a 0x1A in every other round.
  std::mt19937 rng(99);
  for (int round = 0; round < 300; ++round) {
    std::string bytes(rng() % 3000, 'A');
    for (char& c : bytes) {
      const unsigned r = rng() % 1000;
      c = r < 4 ? '\n' : r < 6 ? '\0' : r < 8 ? '\r' : (r < 9 && round % 2 == 1) ? '\x1a' : 'A';
    }
    EXPECT_EQ(ByScanner(bytes), ByOperator(bytes)) << bytes;
  }
}

// Inputs of many blocks of the stream, with lines that cross the blocks and
// lines near the string limit; the lines of every other block end in CR LF,
// so that blocks with and without carriage returns follow each other.
TEST(LineScannerTest, LinesAcrossTheStreamsBlocks) {
  std::mt19937 rng(7);
  for (int round = 0; round < 12; ++round) {
    std::string bytes;
    while (bytes.size() < 400000) {
      const bool longLine = rng() % 8 == 0;
      const std::size_t length = longLine ? 64000 + rng() % 1200 : rng() % 300;
      bytes += std::string(length, static_cast<char>('A' + round));
      if ((bytes.size() >> 16) % 2 == static_cast<unsigned>(round) % 2) bytes += '\r';
      if (longLine || rng() % 50 != 0) bytes += '\n';
    }
    if (round % 3 == 0) bytes.pop_back();
    const Lines scanned = ByScanner(bytes);
    EXPECT_EQ(scanned, ByOperator(bytes)) << "round " << round;
    EXPECT_GT(scanned.lines.size(), 10u);
  }
}

}  // namespace
}  // namespace vardelk
