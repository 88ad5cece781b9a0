#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/LineScanner.h"
#include "support/TString.h"

namespace vardelk {
namespace {

std::vector<std::string> ByOperator(const std::string& bytes, bool* overlong) {
  TextIn in;
  in.OpenMemory(bytes);
  std::vector<std::string> lines;
  TString line;
  while (in >> line) lines.emplace_back(line.GetBuffer(), line.Length());
  *overlong = in.overlong();
  return lines;
}

// The lines of `bytes` written to a pipe in pieces of a few hundred bytes, so
// that the reads of the stream come back short.
std::vector<std::string> ByScannerFromPipe(const std::string& bytes, bool* overlong) {
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  std::thread writer([&bytes, ends] {
    std::mt19937 rng(5);
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t piece = std::min<std::size_t>(bytes.size() - at, 100 + rng() % 900);
      EXPECT_EQ(write(ends[1], bytes.data() + at, piece), static_cast<ssize_t>(piece));
      at += piece;
      if (rng() % 4 == 0) usleep(50);
    }
    close(ends[1]);
  });
  TextIn in;
  EXPECT_TRUE(in.Open(("/dev/fd/" + std::to_string(ends[0])).c_str()));
  LineScanner scanner(in);
  std::vector<std::string> lines;
  unsigned char* line = nullptr;
  std::uint16_t length = 0;
  while (scanner.Next(&line, &length)) lines.emplace_back(reinterpret_cast<char*>(line), length);
  *overlong = in.overlong();
  // What the scanner left unread, so that the writer can finish.
  char rest[4096];
  while (read(ends[0], rest, sizeof rest) > 0) {
  }
  writer.join();
  in.Close();
  close(ends[0]);
  return lines;
}

// Short reads put the stream's blocks one after the other many times within
// one line: long lines with and without carriage returns, zero bytes late in
// them, and lines at and over the string limit.
TEST(LineScannerPosixTest, ShortReadsGiveTheSameLines) {
  std::mt19937 rng(17);
  std::string bytes;
  for (const std::size_t length : {70000u, 65534u, 65535u, 40000u, 3u, 65000u, 0u, 66000u}) {
    std::string line(length, 'q');
    for (std::size_t i = 0; i < length; i += 1 + rng() % 97) line[i] = rng() % 3 == 0 ? '\r' : 'w';
    if (length > 60000 && rng() % 2 == 0) line[length - 300] = '\0';
    bytes += line + (length % 2 == 0 ? "\r\n" : "\n");
  }
  bool wantOverlong = false;
  bool gotOverlong = false;
  const std::vector<std::string> want = ByOperator(bytes, &wantOverlong);
  EXPECT_EQ(ByScannerFromPipe(bytes, &gotOverlong), want);
  EXPECT_EQ(gotOverlong, wantOverlong);
  // Without the last line, none is overlong.
  bytes.resize(bytes.size() - 66002);
  bytes.erase(0, 70001);
  const std::vector<std::string> fit = ByOperator(bytes, &wantOverlong);
  EXPECT_FALSE(wantOverlong);
  EXPECT_GT(fit.size(), 5u);
  EXPECT_EQ(ByScannerFromPipe(bytes, &gotOverlong), fit);
}

}  // namespace
}  // namespace vardelk
