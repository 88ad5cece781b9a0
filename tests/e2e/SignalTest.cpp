// The ways a run can be cut short from outside: a reader of its output that
// goes away, and the signals that end a process. Nothing may stay behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "e2e/Harness.h"

namespace vardelk::e2e {
namespace {

// A NET file whose ALT file is a few MB: `nets` nets of 20 pins.
std::string BigNet(int nets) {
  std::string out;
  for (int n = 0; n < nets; ++n) {
    out += "(\nNET" + std::to_string(n) + "\n";
    for (int p = 1; p <= 20; ++p) out += "U" + std::to_string(n) + "-" + std::to_string(p) + "\n";
    out += ")\n";
  }
  return out;
}

// Runs the binary with standard output on a pipe whose reader is already
// gone; returns the exit status.
int RunIntoClosedPipe(const Scratch& dir, const std::vector<std::string>& args) {
  int pipefd[2];
  if (pipe(pipefd) != 0) std::abort();
  close(pipefd[0]);
  const pid_t child = dir.Start(args, "", pipefd[1]);
  close(pipefd[1]);
  return Wait(child);
}

TEST(BrokenPipeTest, StandardOutputWithoutReaderIsAWriteFailure) {
  Scratch dir;
  dir.Write("a.alt", ExampleFile("board-a.alt"));
  dir.Write("b.alt", ExampleFile("board-b.alt"));
  dir.Write("board.net", ExampleFile("board.net"));
  EXPECT_EQ(RunIntoClosedPipe(dir, {"-c", "a.alt", "b.alt"}), 2);
  EXPECT_EQ(RunIntoClosedPipe(dir, {"-tn", "board.net", "out.alt"}), 2);
  // The banner found the pipe without a reader before any file was touched.
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"a.alt", "b.alt", "board.net"}));
}

// File 2 is a FIFO whose reader goes away at once. The output is larger than
// the pipe holds, so the tool is still writing when the reader has gone.
TEST(BrokenPipeTest, FifoAsFileTwoWhoseReaderCloses) {
  VARDELK_POSIX_ONLY("a FIFO made by the build host");
  Scratch dir;
  dir.Write("in.net", BigNet(3000));
  ASSERT_EQ(mkfifo(dir.Path("out.alt").c_str(), 0644), 0);
  const RunResult run = dir.Vardelk({"-tn", "in.net", "out.alt"}, "(exec 3<out.alt) & true");
  EXPECT_EQ(run.out, Shown(kBanner + WithDir(" error write file {DIR}out.alt\n", dir.prefix())));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.net", "out.alt"}));
}

// Waits until a file whose name begins with `start` is made in the watched
// directory; false when the watch ends first, or when nothing comes for ten
// seconds (a tool that ended before it made the file).
bool AwaitCreation(int watch, const std::string& start) {
  constexpr int kPatienceMs = 10000;
  alignas(inotify_event) char buf[4096];
  for (;;) {
    pollfd ready{watch, POLLIN, 0};
    if (poll(&ready, 1, kPatienceMs) <= 0) return false;
    const ssize_t got = read(watch, buf, sizeof buf);
    if (got <= 0) return false;
    for (char* at = buf; at < buf + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      if (event->len > 0 && std::string(event->name).rfind(start, 0) == 0) return true;
      at += sizeof(inotify_event) + event->len;
    }
  }
}

struct SignalRun {
  int status;
  bool oldFileKept;
};

// Sends `sig` to a conversion as soon as its temporary file exists.
SignalRun SignalWhileWriting(const Scratch& dir, int sig, const std::string& shellPrefix = "") {
  dir.Write("out.alt", kOld);
  const int watch = inotify_init1(IN_CLOEXEC);
  if (watch < 0 || inotify_add_watch(watch, dir.prefix().c_str(), IN_CREATE) < 0) std::abort();
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t child = dir.Start({"-tn", "in.net", "out.alt"}, shellPrefix, null);
  close(null);
  EXPECT_TRUE(AwaitCreation(watch, ".out.alt."));
  kill(child, sig);
  close(watch);
  const int status = Wait(child);
  return {status, dir.Read("out.alt") == kOld};
}

// An interrupt, a termination request or a hang-up during the write removes
// the temporary file and ends the tool as the signal does. The signal lands
// between the making of the temporary file and its rename (file 2 as it was)
// in nearly every run; a run in which the tool got further is tried again.
TEST(EndingSignalTest, TemporaryFileIsRemoved) {
  VARDELK_POSIX_ONLY("POSIX signals (Ctrl-C reaches a Windows console program as a console event)");
  Scratch dir;
  dir.Write("in.net", BigNet(20000));
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE("signal " + std::to_string(sig));
    bool caught = false;
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
      const SignalRun run = SignalWhileWriting(dir, sig);
      EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.net", "out.alt"}));
      if (!run.oldFileKept) continue;
      EXPECT_EQ(run.status, 128 + sig);
      caught = true;
    }
    EXPECT_TRUE(caught) << "the signal never came before the rename";
  }
}

// A hang-up that the tool was started with ignored, as nohup starts it, stays
// ignored: the conversion goes on to its end.
TEST(EndingSignalTest, AnIgnoredHangUpStaysIgnored) {
  VARDELK_POSIX_ONLY("POSIX signals and the shell's trap");
  Scratch dir;
  dir.Write("in.net", BigNet(20000));
  const SignalRun run = SignalWhileWriting(dir, SIGHUP, "trap '' HUP");
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(run.oldFileKept);
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.net", "out.alt"}));
}

}  // namespace
}  // namespace vardelk::e2e
