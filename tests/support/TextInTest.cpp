#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/TextIn.h"

namespace vardelk {
namespace {

constexpr std::size_t kBlock = TextIn::kBlockSize;

// A temporary directory for the files of one test, removed afterwards.
class TextInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/vardelk-textin-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
  }
  void TearDown() override {
    for (const std::string& file : files_) unlink(file.c_str());
    rmdir(dir_.c_str());
  }

  std::string WriteFile(const std::string& bytes) {
    const std::string path = dir_ + "/f" + std::to_string(files_.size());
    files_.push_back(path);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    return path;
  }

  std::string dir_;
  std::vector<std::string> files_;
};

// Everything the stream delivers through get().
std::string ReadAll(TextIn& in) {
  std::string out;
  for (int c = in.get(); c != -1; c = in.get()) {
    EXPECT_GE(c, 0);
    EXPECT_LE(c, 255);
    EXPECT_FALSE(in.eof()) << "end of file set before the read that found nothing";
    out += static_cast<char>(c);
  }
  EXPECT_TRUE(in.eof());
  return out;
}

// Every carriage return dropped, everything from the first 0x1A cut off.
std::string Expected(const std::string& raw) {
  std::string out;
  for (char c : raw) {
    if (c == '\x1A') break;
    if (c != '\r') out += c;
  }
  return out;
}

// Everything the stream delivers through TakeBlockInto, each block taken
// into memory that holds the blocks before it and bytes of 0xEE beyond them;
// also checks that no byte before `to` is touched. The memory is kept from
// call to call: for a stream of at most `size` bytes, only the bytes its
// blocks can reach (a block and the tail past it) are set again before each
// block, once the bytes the call before reached are.
std::string TakeAllInto(TextIn& in, std::size_t size = TextIn::kBlockSize) {
  constexpr std::size_t kFront = TextIn::kIntoFront;
  constexpr std::size_t kTail = TextIn::kIntoRoom - TextIn::kIntoLag - TextIn::kBlockSize;
  static std::vector<unsigned char> memory(kFront + TextIn::kIntoRoom, 0xEE);
  static std::size_t reachedBefore = memory.size();
  const std::size_t reached = kFront + std::min(TextIn::kIntoRoom, TextIn::kIntoLag + size + kTail);
  std::fill(memory.begin(), memory.begin() + std::max(reached, reachedBefore), 0xEE);
  reachedBefore = reached;
  std::string out;
  for (;;) {
    std::fill(memory.begin(), memory.begin() + reached, 0xEE);
    unsigned char* const to = memory.data() + kFront;
    unsigned char* start = nullptr;
    const std::size_t got = in.TakeBlockInto(to, &start);
    EXPECT_EQ(std::count(memory.begin(), memory.begin() + kFront, 0xEE),
              static_cast<std::ptrdiff_t>(kFront));
    if (got == 0) break;
    EXPECT_TRUE(start == to || start == to + TextIn::kIntoLag);
    EXPECT_LE(start + got, memory.data() + memory.size());
    out.append(reinterpret_cast<const char*>(start), got);
  }
  EXPECT_TRUE(in.eof());
  return out;
}

// The bytes of a case as C escapes, for a failure message.
std::string Shown(const std::string& raw) {
  if (raw.size() > 200) return std::to_string(raw.size()) + " bytes";
  std::string shown;
  for (unsigned char c : raw) {
    if (c >= 0x20 && c < 0x7F) {
      shown += static_cast<char>(c);
    } else {
      shown += "\\x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
    }
  }
  return shown;
}

// Where `got` first differs from `want`, or nothing when they are equal.
std::string FirstDifference(const std::string& got, const std::string& want) {
  if (got == want) return "";
  const auto at = std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first;
  return std::to_string(got.size()) + " bytes for " + std::to_string(want.size()) +
         ", the first difference at " + std::to_string(at - got.begin());
}

// Reads each of `cases` from memory, character by character and block by
// block, through one stream (so each case finds the bytes of the ones before
// it behind its own), and checks what it delivers; stops at the first case
// that fails.
void ExpectTextMode(const std::vector<std::string>& cases) {
  TextIn in;
  for (const std::string& raw : cases) {
    in.OpenMemory(raw);
    EXPECT_EQ(FirstDifference(ReadAll(in), Expected(raw)), "") << "get(): " << Shown(raw);
    in.OpenMemory(raw);
    EXPECT_EQ(FirstDifference(TakeAllInto(in, raw.size()), Expected(raw)), "")
        << "TakeBlockInto(): " << Shown(raw);
    if (::testing::Test::HasFailure()) return;
  }
}

// `size` bytes without a carriage return, each unlike its neighbours.
std::string Letters(std::size_t size) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789\nABCDEFGHIJKLMNOPQRST";
  std::string text;
  for (std::size_t i = 0; i < size; ++i) text += kLetters[i % (sizeof kLetters - 1)];
  return text;
}

// `text` with `bytes` written over it from `at` on, as far as it reaches.
std::string Over(std::string text, std::size_t at, const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size() && at + i < text.size(); ++i) text[at + i] = bytes[i];
  return text;
}

TEST_F(TextInTest, CarriageReturnsAtEveryPlaceOfShortBlocks) {
  std::vector<std::string> cases;
  for (std::size_t size = 1; size <= 80; ++size) {
    for (std::size_t at = 0; at < size; ++at) cases.push_back(Over(Letters(size), at, "\r"));
  }
  for (std::size_t size = 2; size <= 48; ++size) {
    for (std::size_t first = 0; first < size; ++first) {
      for (std::size_t second = first + 1; second < size; ++second) {
        cases.push_back(Over(Over(Letters(size), first, "\r"), second, "\r"));
      }
    }
  }
  for (std::size_t run = 1; run <= 20; ++run) {
    for (std::size_t at = 0; at < 48; ++at) {
      cases.push_back(Over(Letters(48), at, std::string(run, '\r')));
      cases.push_back(Over(Letters(at + run + 17), at, std::string(run, '\r')));
    }
  }
  const std::string beside[] = {
      std::string("\0\r\0", 3),
      std::string("\r\0\r", 3),
      std::string("\r\0\0\r\r\0", 6),
      "\r\x1A",
      "\r\r\x1A\r",
      "\n\r\n\r\r\n",
      "\r\n\r\n(\r\n)\r\n\r\n",
  };
  for (const std::string& bytes : beside) {
    for (std::size_t at = 0; at < 40; ++at) cases.push_back(Over(Letters(40), at, bytes));
  }
  ExpectTextMode(cases);
}

TEST_F(TextInTest, CarriageReturnsAndEndOfTextAtTheBlockBoundary) {
  std::vector<std::string> cases;
  const std::string twoBlocks = Letters(kBlock + 40);
  for (std::size_t at = kBlock - 20; at < kBlock + 20; ++at) {
    cases.push_back(Over(twoBlocks, at, "\r"));
  }
  const struct {
    std::size_t at;
    std::string bytes;
  } placed[] = {
      {kBlock - 1, "\r\r"},   {kBlock - 3, "\r\r\r\r\r\r"},
      {kBlock - 1, "\r\x1A"}, {kBlock - 2, "\r\r\x1A"},
      {kBlock - 1, "\x1A\r"}, {kBlock - 1, std::string("\r\0", 2)},
      {kBlock - 16, "\r"},    {kBlock, "\x1A"},
      {kBlock - 1, "\r\n\r"},
  };
  for (const auto& p : placed) cases.push_back(Over(twoBlocks, p.at, p.bytes));
  // A first block of carriage returns only, and one that ends in them.
  cases.push_back(std::string(kBlock, '\r') + "ab\r\n");
  cases.push_back(Letters(kBlock - 100) + std::string(100, '\r') + "\rz");
  ExpectTextMode(cases);
}

TEST_F(TextInTest, StretchesOfFewAndOfManyCarriageReturns) {
  // Over several blocks, carriage returns now one in 2 or 3 bytes, now one in
  // 13 to 200, the density changing after stretches of 1 to 3000 bytes.
  std::mt19937 rng(5);
  const int kDense[] = {2, 3};
  const int kSparse[] = {13, 40, 200};
  std::vector<std::string> cases;
  for (int i = 0; i < 6; ++i) {
    std::string raw;
    for (bool dense = i % 2 == 0; raw.size() < 2 * kBlock + 500; dense = !dense) {
      const int every = dense ? kDense[i % 2] : kSparse[i % 3];
      const int length = std::uniform_int_distribution<int>(1, 3000)(rng);
      for (int k = 0; k < length; ++k) {
        const int r = std::uniform_int_distribution<int>(0, every - 1)(rng);
        raw += r == 0 ? '\r' : r == 1 ? '\n' : static_cast<char>('a' + k % 26);
      }
    }
    cases.push_back(raw);
  }
  ExpectTextMode(cases);
}

TEST_F(TextInTest, RandomBlocksOfAFewBytesMatchTheReference) {
  // Short blocks and a few of several whole blocks over the bytes the rules
  // are about; an 0x1A in one of eight blocks, or about once in each.
  std::mt19937 rng(11);
  const char kBytes[] = {'a', '\r', '\n', '\0', '\x1A'};
  std::vector<std::string> cases;
  for (int i = 0; i < 3000; ++i) {
    const bool longBlock = i % 100 == 0;
    const int size =
        std::uniform_int_distribution<int>(0, longBlock ? 3 * static_cast<int>(kBlock) : 300)(rng);
    const int endOdds = i % 2 == 0 ? 8 * (size + 1) : size + 1;
    std::string raw;
    for (int k = 0; k < size; ++k) {
      const bool end = std::uniform_int_distribution<int>(0, endOdds - 1)(rng) == 0;
      raw += end ? kBytes[4] : kBytes[std::uniform_int_distribution<int>(0, 3)(rng)];
    }
    cases.push_back(raw);
  }
  ExpectTextMode(cases);
}

TEST_F(TextInTest, FileAndMemoryDeliverTheSameTextModeBytes) {
  const struct {
    std::string raw;
    std::string text;
  } cases[] = {
      {"", ""},
      {"AB\r\nCD\r\n", "AB\nCD\n"},
      {"A\rB\r\r\nC", "AB\nC"},
      {"\r\r\r", ""},
      {"AB\x1A"
       "CD\r\n",
       "AB"},
      {"\x1A", ""},
      {"A\r\x1A\r", "A"},
      {std::string("\0\xFF\x7F\n", 4), std::string("\0\xFF\x7F\n", 4)},
  };
  for (const auto& c : cases) {
    TextIn file;
    ASSERT_TRUE(file.Open(WriteFile(c.raw).c_str()));
    EXPECT_EQ(ReadAll(file), c.text);
    EXPECT_FALSE(file.bad());
    TextIn memory;
    memory.OpenMemory(c.raw);
    EXPECT_EQ(ReadAll(memory), c.text);
  }
}

TEST_F(TextInTest, EndOfFileOnlyAfterTheReadThatFindsNothing) {
  TextIn in;
  in.OpenMemory("A");
  EXPECT_EQ(in.get(), 'A');
  EXPECT_FALSE(in.eof());
  EXPECT_EQ(in.get(), -1);
  EXPECT_TRUE(in.eof());
  EXPECT_EQ(in.get(), -1);
  // A byte 0xFF is a character, not the end.
  in.OpenMemory("\xFF");
  EXPECT_FALSE(in.eof());
  EXPECT_EQ(in.get(), 255);
  EXPECT_FALSE(in.eof());
}

TEST_F(TextInTest, LargeFilesAcrossBlocksMatchMemory) {
  // Carriage returns, line feeds and a late 0x1A spread over several blocks,
  // with runs of carriage returns that fill whole blocks: now and then, and
  // as close as in a file of short CR LF lines, two and three in a row.
  std::mt19937 rng(7);
  for (const int every : {20, 3}) {
    std::string raw;
    while (raw.size() < 3 * kBlock + 100) {
      const int r = std::uniform_int_distribution<int>(0, every - 1)(rng);
      raw += r == 0 ? '\r' : r == 1 ? '\n' : static_cast<char>('a' + r % 26);
    }
    raw.insert(kBlock - 1, std::string(kBlock + 2, '\r'));
    std::string withEnd = raw;
    withEnd.insert(withEnd.size() - 50, "\x1A");
    for (const std::string& bytes : {raw, withEnd}) {
      TextIn file;
      ASSERT_TRUE(file.Open(WriteFile(bytes).c_str()));
      const std::string fromFile = ReadAll(file);
      TextIn memory;
      memory.OpenMemory(bytes);
      EXPECT_EQ(fromFile, Expected(bytes));
      EXPECT_EQ(ReadAll(memory), fromFile);
      TextIn into;
      ASSERT_TRUE(into.Open(files_.back().c_str()));
      EXPECT_EQ(FirstDifference(TakeAllInto(into), fromFile), "");
    }
  }
}

TEST_F(TextInTest, TakingIntoMemoryFirstHandsOverWhatAReadLeftInTheBuffer) {
  TextIn in;
  in.OpenMemory("AB\r\nC" + std::string(kBlock, 'x') + "\r\nD\x1A");
  EXPECT_EQ(in.get(), 'A');
  EXPECT_EQ(TakeAllInto(in), "B\nC" + std::string(kBlock, 'x') + "\nD");
  EXPECT_EQ(in.get(), -1);
}

TEST_F(TextInTest, ADirectorySetsBadAndAMissingFileDoesNotOpen) {
  TextIn dir;
  ASSERT_TRUE(dir.Open(dir_.c_str()));
  EXPECT_EQ(dir.get(), -1);
  EXPECT_TRUE(dir.bad());
  TextIn dirInto;
  ASSERT_TRUE(dirInto.Open(dir_.c_str()));
  EXPECT_EQ(TakeAllInto(dirInto), "");
  EXPECT_TRUE(dirInto.bad());
  EXPECT_TRUE(dir.eof());
  EXPECT_FALSE(static_cast<bool>(dir));

  TextIn missing;
  EXPECT_FALSE(missing.Open((dir_ + "/missing").c_str()));
  EXPECT_EQ(missing.get(), -1);
  EXPECT_FALSE(missing.bad());
}

TEST_F(TextInTest, ReopeningStartsAfresh) {
  TextIn in;
  in.OpenMemory("X");
  EXPECT_EQ(ReadAll(in), "X");
  in.SetOverlong();
  ASSERT_TRUE(in.Open(WriteFile("Y\r\n").c_str()));
  EXPECT_FALSE(in.eof());
  EXPECT_FALSE(in.fail());
  EXPECT_FALSE(in.overlong());
  EXPECT_EQ(ReadAll(in), "Y\n");
  in.Close();
  EXPECT_EQ(in.get(), -1);
}

// ReadUntil over a source, as a sequence of (taken, stopped, copied text).
struct Run {
  std::size_t taken;
  bool stopped;
  std::string copied;
  bool eof;
};

Run ReadRun(TextIn& in, std::size_t max, unsigned char stop = '\n') {
  std::string dst(max, '\0');
  bool stopped = true;
  const std::size_t taken =
      in.ReadUntil(reinterpret_cast<unsigned char*>(&dst[0]), max, stop, &stopped);
  dst.resize(stopped ? taken - 1 : taken);
  return Run{taken, stopped, dst, in.eof()};
}

void ExpectRun(const Run& run, std::size_t taken, bool stopped, const std::string& copied,
               bool eof) {
  EXPECT_EQ(run.taken, taken);
  EXPECT_EQ(run.stopped, stopped);
  EXPECT_EQ(run.copied, copied);
  EXPECT_EQ(run.eof, eof);
}

TEST_F(TextInTest, ReadUntilStopsAtTheStopOrTheLimit) {
  TextIn in;
  in.OpenMemory("AB\r\nCDEFG\nH");
  ExpectRun(ReadRun(in, 10), 3, true, "AB", false);
  // The stop character counts towards the limit.
  ExpectRun(ReadRun(in, 3), 3, false, "CDE", false);
  ExpectRun(ReadRun(in, 3), 3, true, "FG", false);
  ExpectRun(ReadRun(in, 0), 0, false, "", false);
  ExpectRun(ReadRun(in, 10), 1, false, "H", true);
  ExpectRun(ReadRun(in, 10), 0, false, "", true);

  // Taking exactly what is left does not look for the end.
  in.OpenMemory("AB");
  ExpectRun(ReadRun(in, 2), 2, false, "AB", false);
  ExpectRun(ReadRun(in, 2), 0, false, "", true);
}

TEST_F(TextInTest, ReadUntilAcrossTheBlockBoundary) {
  // A line that begins in the first block, holds carriage returns at the
  // boundary and ends in the second block.
  std::string raw(kBlock - 10, 'a');
  raw += "\n";
  raw += "bbbbbbbb\r\r";
  raw += "ccccc\r\ndd";
  ASSERT_EQ(raw.size(), kBlock + 10);
  const std::string path = WriteFile(raw);
  for (bool fromMemory : {false, true}) {
    TextIn in;
    if (fromMemory) {
      in.OpenMemory(raw);
    } else {
      ASSERT_TRUE(in.Open(path.c_str()));
    }
    ExpectRun(ReadRun(in, 2 * kBlock), kBlock - 9, true, std::string(kBlock - 10, 'a'), false);
    ExpectRun(ReadRun(in, 100), 14, true, "bbbbbbbbccccc", false);
    ExpectRun(ReadRun(in, 100), 2, false, "dd", true);
    EXPECT_FALSE(in.bad());
  }

  // A line longer than a block.
  std::string longLine(kBlock + 500, 'x');
  TextIn in;
  ASSERT_TRUE(in.Open(WriteFile(longLine + "\nz").c_str()));
  ExpectRun(ReadRun(in, 3 * kBlock), kBlock + 501, true, longLine, false);
  EXPECT_EQ(in.get(), 'z');
  EXPECT_EQ(in.get(), -1);
}

}  // namespace
}  // namespace vardelk
