/*
 * Runs the fatal exits in death-test children and checks both the exit status and the exact text
 * left on standard output. EXPECT_EXIT itself matches only standard error, so each child first
 * points descriptor 1 at a file, which the parent reads once the child is gone. The file's name
 * carries the process id, so the child has to be a fork that inherits path_ from the running test.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/Fatal.h"
#include "support/TString.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VARDELK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define VARDELK_SANITIZED 1
#endif
#endif

namespace vardelk {
namespace {

// The death tests send standard output of the dying child to a file, so the
// message it prints there can be looked at afterwards.
class FatalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ::testing::TempDir() + "vardelk_fatal_" + std::to_string(::getpid()) + ".out";
    std::remove(path_.c_str());
  }
  void TearDown() override { std::remove(path_.c_str()); }

  // Truncating lets one test run several children in turn on the same path, each starting from an
  // empty file.
  void RedirectStdout() const {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The statuses 95 to 99 mark a step of the test itself that failed in the child; they differ
    // from the expected status, so the test fails rather than passing by accident.
    if (fd < 0 || ::dup2(fd, 1) < 0) std::_Exit(99);
    ::close(fd);
  }

  std::string Output() const {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::string path_;
};

// Writes straight to the descriptor, past any stdio buffer, so the marker's place in the file
// shows when the hook ran.
void WriteMarker() {
  const char marker[] = "console";
  if (::write(1, marker, sizeof marker - 1) < 0) std::_Exit(98);
}

TEST_F(FatalTest, OutOfMemoryPrintsItsLineAndExitsWithTwo) {
  EXPECT_EXIT(
      {
        RedirectStdout();
        OutOfMemory();
      },
      ::testing::ExitedWithCode(kTroubleStatus), "");
  EXPECT_EQ(Output(), " error out of memory\n");
}

TEST_F(FatalTest, StringTooLongPrintsItsLineAndExitsWithTwo) {
  EXPECT_EXIT(
      {
        RedirectStdout();
        StringTooLong();
      },
      ::testing::ExitedWithCode(kTroubleStatus), "");
  EXPECT_EQ(Output(), " error string longer than 65534 characters\n");
}

TEST_F(FatalTest, TheFlushHookRunsBeforeTheMessage) {
  EXPECT_EXIT(
      {
        RedirectStdout();
        SetFatalFlushHook(WriteMarker);
        OutOfMemory();
      },
      ::testing::ExitedWithCode(kTroubleStatus), "");
  EXPECT_EQ(Output(), "console error out of memory\n");
}

// Goes past the limit by appending one character to a full string, inserting (40000 + 30000),
// filling, appending a string to itself (40000 twice) and copying a C string. Sums such as 70000
// would wrap to 4464 in 16 bits, so the check has to come before any narrowing.
TEST_F(FatalTest, GrowingPastTheLimitEndsTheRun) {
  const std::string message = " error string longer than 65534 characters\n";
  EXPECT_EXIT(
      {
        RedirectStdout();
        TString s('x', kMaxStringLength);
        s += static_cast<unsigned char>('y');
      },
      ::testing::ExitedWithCode(kTroubleStatus), "");
  EXPECT_EQ(Output(), message);

  EXPECT_EXIT(
      {
        RedirectStdout();
        TString s('x', 40000);
        s.insert(TString('y', 30000), 5);
      },
      ::testing::ExitedWithCode(kTroubleStatus), "");
  EXPECT_EQ(Output(), message);

  EXPECT_EXIT(
      {
        RedirectStdout();
        TString s('x', 65535);
      },
      ::testing::ExitedWithCode(kTroubleStatus), "");
  EXPECT_EQ(Output(), message);

  EXPECT_EXIT(
      {
        RedirectStdout();
        TString s('x', 40000);
        s += s;
      },
      ::testing::ExitedWithCode(kTroubleStatus), "");
  EXPECT_EQ(Output(), message);

  EXPECT_EXIT(
      {
        RedirectStdout();
        const std::string text(70000, 'a');
        TString s(text.c_str());
      },
      ::testing::ExitedWithCode(kTroubleStatus), "");
  EXPECT_EQ(Output(), message);
}

#ifndef VARDELK_SANITIZED
// Reads the size of the address space in use from /proc (0 when unknown).
rlim_t AddressSpaceInUse() {
  // The first field of statm is the total program size in pages. If the file can't be read, pages
  // stays 0 and so does the result.
  std::ifstream statm("/proc/self/statm");
  unsigned long pages = 0;
  statm >> pages;
  return static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

// Takes string blocks under a tight address-space limit until the heap
// gives none; does not return when the strings end the run as they should.
void GrowUntilTheHeapIsExhausted() {
  // Made before the measurement, so the array of strings counts as space in use and doesn't eat
  // into the 64 MiB left for the blocks.
  std::vector<TString> strings(50000);
  const rlim_t inUse = AddressSpaceInUse();
  if (inUse == 0) std::_Exit(97);
  rlimit limit;
  limit.rlim_cur = limit.rlim_max = inUse + (rlim_t{64} << 20);
  if (::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(96);
  // All 50000 strings would need about 3 GB, far over the limit, so the loop can't finish unless a
  // failed allocation goes unnoticed.
  for (TString& s : strings) s.insert('x', 0, 60000);
  std::_Exit(95);
}
#endif

TEST_F(FatalTest, AHeapWithoutBlocksEndsTheRun) {
#ifdef VARDELK_SANITIZED
  GTEST_SKIP() << "a sanitizer needs the address space a limit would take away";
#else
  EXPECT_EXIT(
      {
        RedirectStdout();
        GrowUntilTheHeapIsExhausted();
      },
      ::testing::ExitedWithCode(kTroubleStatus), "");
  EXPECT_EQ(Output(), " error out of memory\n");
#endif
}

}  // namespace
}  // namespace vardelk
