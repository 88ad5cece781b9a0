#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "helpers/FileText.h"
#include "platform/TextOut.h"
#include "support/Fatal.h"

namespace vardelk {
namespace {

using testing::Crlf;

constexpr std::size_t kBuffer = kTextOutBufferSize;
constexpr std::size_t kRoom = kTextOutRoomSize;

// Text with line feeds at awkward places: first, doubled, last, and across
// the buffer size.
std::string SampleText() {
  std::string text = "\nA\n\nB";
  while (text.size() < 3 * kBuffer) text += std::string(kRoom / 3 - 1, 'x') + "\n";
  return text + "\n";
}

std::string ReadFd(int fd) {
  std::string out;
  char buf[4096];
  lseek(fd, 0, SEEK_SET);
  for (ssize_t got; (got = read(fd, buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<std::size_t>(got));
  return out;
}

// A file of its own in a temporary directory.
class TextOutFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/vardelk-textout-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    path_ = dir_ + "/out";
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd_, 0);
  }
  void TearDown() override {
    close(fd_);
    unlink(path_.c_str());
    rmdir(dir_.c_str());
  }

  std::string dir_;
  std::string path_;
  int fd_ = -1;
};

TEST_F(TextOutFileTest, TextModeWritesEveryLineFeedAsCrLf) {
  const std::string text = SampleText();
  TextOut os;
  os.AttachFile(fd_, true);
  os.Write(text.data(), 7);
  os.Put('\n');
  os.Put('y');
  os << text.c_str() + 7;
  EXPECT_TRUE(os.Flush());
  EXPECT_EQ(ReadFd(fd_), Crlf(text.substr(0, 7) + "\ny" + text.substr(7)));
}

TEST_F(TextOutFileTest, BinaryModeWritesTheBytesAsTheyAre) {
  std::string text = SampleText();
  text += std::string("\r\0\xFF", 3);
  TextOut os;
  os.AttachFile(fd_, false);
  os.Write(text.data(), text.size());
  os.Put('\n');
  EXPECT_TRUE(os.Flush());
  EXPECT_FALSE(os.failed());
  EXPECT_EQ(ReadFd(fd_), text + "\n");
}

// Bytes put in the buffer in place go out as they are, in order with what
// was written before and after them. A room is at most kRoom bytes wherever
// it starts; one too small for what is asked is handed to the file first.
TEST_F(TextOutFileTest, ReservedBytesGoOutAsTheyAreInOrder) {
  TextOut os;
  os.AttachFile(fd_, true);
  os.Write("a\n", 2);
  TextOut::Room room = os.Reserve(3);
  ASSERT_EQ(room.end - room.at, static_cast<std::ptrdiff_t>(kRoom));
  std::memcpy(room.at, "b\nc", 3);
  os.Commit(room.at + 3);
  os.Write("\n", 1);
  // Rooms filled to their end, one after the other, stay in the buffer.
  std::string filled;
  for (int k = 0; k < 3; ++k) {
    room = os.Reserve(kRoom);
    ASSERT_EQ(room.end - room.at, static_cast<std::ptrdiff_t>(kRoom));
    std::memset(room.at, 'A' + k, kRoom);
    os.Commit(room.end);
    filled += std::string(kRoom, static_cast<char>('A' + k));
  }
  const std::string full(kBuffer - 10 - 3 * kRoom, 'f');
  os.Write(full.data(), full.size());
  EXPECT_EQ(ReadFd(fd_), "");
  room = os.Reserve(5);
  const std::string first = "a\r\nb\nc\r\n" + filled + full;
  EXPECT_EQ(ReadFd(fd_), first);
  ASSERT_EQ(room.end - room.at, static_cast<std::ptrdiff_t>(kRoom));
  std::memcpy(room.at, "12345", 5);
  os.Commit(room.at + 4);
  EXPECT_TRUE(os.Flush());
  EXPECT_EQ(ReadFd(fd_), first + "1234");
}

TEST_F(TextOutFileTest, AWriteCutShortFails) {
  // Under a file-size limit the first write takes part of the buffer and the
  // next one fails.
  const int fd = fd_;
  fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {1000, 1000};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
    TextOut os;
    os.AttachFile(fd, false);
    const std::string text(1500, 'w');
    os << text.c_str();
    _exit(os.Flush() ? 11 : 0);
  }
  int wstatus = 0;
  ASSERT_EQ(waitpid(pid, &wstatus, 0), pid);
  ASSERT_TRUE(WIFEXITED(wstatus));
  EXPECT_EQ(WEXITSTATUS(wstatus), 0);
  EXPECT_EQ(ReadFd(fd_), std::string(1000, 'w'));
}

TEST(TextOutTest, MemoryStreamsFollowTheMode) {
  TextOut text;
  text.AttachMemory(true);
  text << "A\nB\n\n";
  EXPECT_EQ(text.Memory(), "A\r\nB\r\n\r\n");
  TextOut binary;
  binary.AttachMemory(false);
  binary << "A\nB\r\n";
  EXPECT_EQ(binary.Memory(), "A\nB\r\n");
}

// A memory stream has what was put in its room once it is committed.
TEST(TextOutTest, MemoryStreamsTakeReservedBytesAtTheCommit) {
  TextOut os;
  os.AttachMemory(true);
  os << "x\n";
  TextOut::Room room = os.Reserve(kRoom);
  ASSERT_EQ(room.end - room.at, static_cast<std::ptrdiff_t>(kRoom));
  std::memset(room.at, '\n', kRoom);
  os.Commit(room.at + kRoom);
  os << "y\n";
  room = os.Reserve(1);
  *room.at = 'z';
  os.Commit(room.at + 1);
  EXPECT_EQ(os.Memory(), "x\r\n" + std::string(kRoom, '\n') + "y\r\nz");
}

TEST(TextOutTest, NumbersInSignedDecimal) {
  const struct {
    int value;
    const char* text;
  } ints[] = {{0, "0"},
              {7, "7"},
              {-7, "-7"},
              {1234567890, "1234567890"},
              {INT_MAX, "2147483647"},
              {INT_MIN, "-2147483648"}};
  for (const auto& c : ints) {
    TextOut os;
    os.AttachMemory(false);
    os << c.value;
    EXPECT_EQ(os.Memory(), c.text);
  }
  TextOut os;
  os.AttachMemory(false);
  os << std::int16_t{-32768} << " " << std::int16_t{32767} << " " << std::int16_t{0};
  EXPECT_EQ(os.Memory(), "-32768 32767 0");
}

TEST(TextOutTest, AFailedWriteStaysFailed) {
  const int fd = open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  TextOut os;
  os.AttachFile(fd, true);
  os << "x\n";
  EXPECT_FALSE(os.Flush());
  EXPECT_TRUE(os.failed());
  // Even when the descriptor could now take it, nothing more is written.
  char name[] = "/tmp/vardelk-textout-XXXXXX";
  const int file = mkstemp(name);
  ASSERT_GE(file, 0);
  ASSERT_EQ(dup2(file, fd), fd);
  os << "more";
  EXPECT_FALSE(os.Flush());
  EXPECT_EQ(ReadFd(file), "");
  close(fd);
  close(file);
  unlink(name);

  // Filling the buffer writes on its own, and that failure counts as well.
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  TextOut big;
  big.AttachFile(full, false);
  const std::string block(kBuffer + 1, 'z');
  big.Write(block.data(), block.size());
  EXPECT_TRUE(big.failed());
  close(full);
}

// Runs body in a child whose standard output goes to a pipe (or to `device`
// when given); returns what it wrote and sets *status to its exit status.
template <typename Body>
std::string RunChild(Body body, int* status, const char* device = nullptr) {
  int pipeFds[2];
  EXPECT_EQ(pipe(pipeFds), 0);
  fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    // What the console already held belongs to the parent's output.
    Console().Flush();
    close(pipeFds[0]);
    const int out = device != nullptr ? open(device, O_WRONLY) : pipeFds[1];
    if (out < 0 || dup2(out, 1) < 0) _exit(99);
    body();
    _exit(98);
  }
  close(pipeFds[1]);
  std::string out;
  char buf[256];
  for (ssize_t got; (got = read(pipeFds[0], buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<std::size_t>(got));
  close(pipeFds[0]);
  int wstatus = 0;
  EXPECT_EQ(waitpid(pid, &wstatus, 0), pid);
  EXPECT_TRUE(WIFEXITED(wstatus));
  *status = WEXITSTATUS(wstatus);
  return out;
}

TEST(ConsoleTest, ExitProcessFlushesTheConsoleWithBareLineFeeds) {
  int status = -1;
  const std::string out = RunChild(
      [] {
        Console() << " netlist equal " << 3 << " nets!\n";
        ExitProcess(0);
      },
      &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, " netlist equal 3 nets!\n");

  RunChild(
      [] {
        Console() << "x\n";
        ExitProcess(255);
      },
      &status);
  EXPECT_EQ(status, 255);
}

TEST(ConsoleTest, AConsoleThatCannotWriteEndsWithTroubleStatus) {
  int status = -1;
  RunChild(
      [] {
        Console() << "lost\n";
        ExitProcess(0);
      },
      &status, "/dev/full");
  EXPECT_EQ(status, kTroubleStatus);
}

TEST(ConsoleTest, AFatalExitFlushesTheConsoleFirst) {
  int status = -1;
  const std::string out = RunChild(
      [] {
        Console() << " Compare netlist\n";
        OutOfMemory();
      },
      &status);
  EXPECT_EQ(status, kTroubleStatus);
  EXPECT_EQ(out, " Compare netlist\n error out of memory\n");
}

}  // namespace
}  // namespace vardelk
