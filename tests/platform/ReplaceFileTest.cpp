#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "helpers/RemoveTree.h"
#include "platform/ReplaceFile.h"
#include "platform/SameFile.h"

namespace vardelk {
namespace {

using testing::RemoveTree;

// Runs body in a forked child and returns its exit status (-1 when it did
// not exit normally).
template <typename Body>
int InChild(Body body) {
  fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int wstatus = 0;
  if (waitpid(pid, &wstatus, 0) != pid || !WIFEXITED(wstatus)) return -1;
  return WEXITSTATUS(wstatus);
}

class ReplaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/vardelk-replace-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
  }
  void TearDown() override { RemoveTree(dir_); }

  std::string At(const std::string& name) const { return dir_ + "/" + name; }

  void Make(const std::string& name, const std::string& bytes, mode_t mode = 0644) const {
    const std::string path = At(name);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ASSERT_EQ(fchmod(fd, mode), 0);
    close(fd);
  }

  std::string Contents(const std::string& name) const {
    std::string out;
    const int fd = open(At(name).c_str(), O_RDONLY);
    if (fd < 0) return "<missing>";
    char buf[4096];
    for (ssize_t got; (got = read(fd, buf, sizeof buf)) > 0;)
      out.append(buf, static_cast<std::size_t>(got));
    close(fd);
    return out;
  }

  mode_t Mode(const std::string& name) const {
    struct stat st;
    return stat(At(name).c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
  }

  // The names in the directory, sorted: what was made and no leftovers.
  std::vector<std::string> Names(const std::string& sub = "") const {
    std::vector<std::string> names;
    DIR* dir = opendir(sub.empty() ? dir_.c_str() : At(sub).c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
  }

  bool Write(const std::string& path, const char* text) const {
    ReplaceFile file;
    if (!file.Open(path.c_str())) return false;
    file.Out() << text;
    return file.Commit();
  }

  std::string dir_;
};

TEST_F(ReplaceFileTest, ANewFileGetsTheUmaskedModeAndCrLf) {
  const mode_t old = umask(027);
  const bool written = Write(At("new.alt"), "A\nB");
  umask(old);
  ASSERT_TRUE(written);
  EXPECT_EQ(Contents("new.alt"), "A\r\nB");
  EXPECT_EQ(Mode("new.alt"), 0640u);
  EXPECT_EQ(Names(), std::vector<std::string>{"new.alt"});
}

// A file of several megabytes, whose device is asked to start on it while it
// is being written, arrives whole.
TEST_F(ReplaceFileTest, ALargeFileArrivesWhole) {
  std::string text;
  for (int line = 0; text.size() < 3 * kReplaceWritebackBytes + 12345; ++line) {
    text += "NET" + std::to_string(line) + " = U1/" + std::to_string(line % 97) + ";\n";
  }
  ASSERT_TRUE(Write(At("large.alt"), text.c_str()));
  std::string expected;
  for (const char c : text) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(Contents("large.alt"), expected);
  EXPECT_EQ(Names(), std::vector<std::string>{"large.alt"});
}

TEST_F(ReplaceFileTest, TheTemporaryFileSitsBesideTheTarget) {
  Make("x.alt", "old", 0604);
  ReplaceFile file;
  ASSERT_TRUE(file.Open(At("x.alt").c_str()));
  const std::vector<std::string> names = Names();
  ASSERT_EQ(names.size(), 2u);
  const std::string temp = names[0];
  EXPECT_EQ(temp.rfind(".x.alt.", 0), 0u) << temp;
  EXPECT_EQ(temp.size(), std::string(".x.alt.XXXXXX").size());
  EXPECT_EQ(Mode(temp), 0604u);
  file.Out() << "new\n";
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(Contents("x.alt"), "new\r\n");
  EXPECT_EQ(Mode("x.alt"), 0604u);
  EXPECT_EQ(Names(), std::vector<std::string>{"x.alt"});
}

TEST_F(ReplaceFileTest, AnExistingFileKeepsItsMode) {
  for (mode_t mode : {0600u, 0640u, 0755u, 02644u}) {
    Make("keep", "old", mode);
    const mode_t old = umask(077);
    const bool written = Write(At("keep"), "new");
    umask(old);
    ASSERT_TRUE(written);
    EXPECT_EQ(Contents("keep"), "new");
    EXPECT_EQ(Mode("keep"), mode);
  }
}

TEST_F(ReplaceFileTest, ALongNameStillGetsATemporaryFile) {
  const std::string name(250, 'n');
  ASSERT_TRUE(Write(At(name), "long"));
  EXPECT_EQ(Contents(name), "long");
  EXPECT_EQ(Names(), std::vector<std::string>{name});
}

TEST_F(ReplaceFileTest, ASymbolicLinkHasItsTargetReplaced) {
  // link -> sub/l1 -> target, where "target" is relative to sub/.
  ASSERT_EQ(mkdir(At("sub").c_str(), 0700), 0);
  Make("sub/target", "old", 0640);
  ASSERT_EQ(symlink("target", At("sub/l1").c_str()), 0);
  ASSERT_EQ(symlink("sub/l1", At("link").c_str()), 0);
  ASSERT_TRUE(Write(At("link"), "new\n"));
  EXPECT_EQ(Contents("sub/target"), "new\r\n");
  EXPECT_EQ(Mode("sub/target"), 0640u);
  struct stat st;
  ASSERT_EQ(lstat(At("link").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  char buf[64] = {};
  ASSERT_GT(readlink(At("sub/l1").c_str(), buf, sizeof buf - 1), 0);
  EXPECT_STREQ(buf, "target");
  EXPECT_EQ(Names("sub"), (std::vector<std::string>{"l1", "target"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"link", "sub"}));

  // An absolute link target.
  Make("abs", "old");
  ASSERT_EQ(symlink(At("abs").c_str(), At("sub/toabs").c_str()), 0);
  ASSERT_TRUE(Write(At("sub/toabs"), "via absolute"));
  EXPECT_EQ(Contents("abs"), "via absolute");
}

TEST_F(ReplaceFileTest, ADanglingLinkHasItsTargetCreated) {
  ASSERT_EQ(symlink("made", At("dangling").c_str()), 0);
  ASSERT_TRUE(Write(At("dangling"), "made"));
  EXPECT_EQ(Contents("made"), "made");
  struct stat st;
  ASSERT_EQ(lstat(At("dangling").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(ReplaceFileTest, LinkLoopsAndLongChainsFail) {
  ASSERT_EQ(symlink("b", At("a").c_str()), 0);
  ASSERT_EQ(symlink("a", At("b").c_str()), 0);
  ReplaceFile loop;
  EXPECT_FALSE(loop.Open(At("a").c_str()));

  // 40 links are followed, 41 are too many.
  Make("end", "old");
  std::string next = "end";
  for (int i = 1; i <= 41; ++i) {
    const std::string name = "c" + std::to_string(i);
    ASSERT_EQ(symlink(next.c_str(), At(name).c_str()), 0);
    next = name;
  }
  EXPECT_TRUE(Write(At("c40"), "forty"));
  EXPECT_EQ(Contents("end"), "forty");
  ReplaceFile tooMany;
  EXPECT_FALSE(tooMany.Open(At("c41").c_str()));
}

TEST_F(ReplaceFileTest, AbandoningLeavesTheOldFileAndNoTemporary) {
  Make("keep", "old");
  {
    ReplaceFile file;
    ASSERT_TRUE(file.Open(At("keep").c_str()));
    file.Out() << "new";
    file.Abandon();
    EXPECT_FALSE(file.Commit());
  }
  {
    ReplaceFile file;
    ASSERT_TRUE(file.Open(At("keep").c_str()));
    file.Out() << "dropped by the destructor";
  }
  EXPECT_EQ(Contents("keep"), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"keep"});
}

TEST_F(ReplaceFileTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  Make("keep", "old contents\r\n");
  const std::string path = At("keep");
  // Past the file-size limit a write fails (SIGXFSZ ignored).
  const int status = InChild([&path] {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    ReplaceFile file;
    if (!file.Open(path.c_str())) return 11;
    const std::string line(99, 'x');
    for (int i = 0; i < 2000; ++i) file.Out() << line.c_str() << "\n";
    return file.Commit() ? 12 : 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Contents("keep"), "old contents\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"keep"});
}

TEST_F(ReplaceFileTest, WhatCannotBeWrittenDoesNotOpen) {
  ReplaceFile missingDir;
  EXPECT_FALSE(missingDir.Open(At("missing/x.alt").c_str()));
  ASSERT_EQ(mkdir(At("dir").c_str(), 0700), 0);
  ReplaceFile dir;
  EXPECT_FALSE(dir.Open(At("dir").c_str()));
  Make("file", "x");
  ReplaceFile underFile;
  EXPECT_FALSE(underFile.Open(At("file/x").c_str()));
  EXPECT_EQ(Names(), (std::vector<std::string>{"dir", "file"}));
}

TEST_F(ReplaceFileTest, AReadOnlyFileIsNotReplaced) {
  Make("ro", "old", 0444);
  ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
  const std::string path = At("ro");
  // As root every file is writable, so the check runs as an ordinary user.
  const int status = InChild([&path] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 10;
    ReplaceFile file;
    return file.Open(path.c_str()) ? 11 : 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Contents("ro"), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"ro"});
}

TEST_F(ReplaceFileTest, ADeviceIsWrittenInPlace) {
  ReplaceFile file;
  ASSERT_TRUE(file.Open("/dev/null"));
  file.Out() << "discarded\n";
  EXPECT_TRUE(file.Commit());
  struct stat st;
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));

  ReplaceFile full;
  ASSERT_TRUE(full.Open("/dev/full"));
  full.Out() << "no room\n";
  EXPECT_FALSE(full.Commit());
}

TEST_F(ReplaceFileTest, AFifoIsWrittenInPlace) {
  ASSERT_EQ(mkfifo(At("fifo").c_str(), 0600), 0);
  const std::string path = At("fifo");
  const pid_t pid = fork();
  if (pid == 0) {
    ReplaceFile file;
    if (!file.Open(path.c_str())) _exit(1);
    file.Out() << "through\n";
    _exit(file.Commit() ? 0 : 2);
  }
  const int fd = open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  std::string got;
  char buf[64];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
    got.append(buf, static_cast<std::size_t>(n));
  close(fd);
  int wstatus = 0;
  ASSERT_EQ(waitpid(pid, &wstatus, 0), pid);
  EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0);
  EXPECT_EQ(got, "through\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"fifo"});
}

TEST_F(ReplaceFileTest, SameExistingFileComparesTheFilesNotTheNames) {
  Make("x", "x");
  Make("y", "y");
  ASSERT_EQ(symlink("x", At("sx").c_str()), 0);
  ASSERT_EQ(link(At("x").c_str(), At("hx").c_str()), 0);
  ASSERT_EQ(mkdir(At("d").c_str(), 0700), 0);
  const struct {
    std::string a;
    std::string b;
    bool same;
  } cases[] = {
      {At("x"), dir_ + "/./x", true},
      {At("x"), At("d/../x"), true},
      {At("x"), At("sx"), true},
      {At("hx"), At("x"), true},
      {At("x"), At("y"), false},
      {At("x"), At("missing"), false},
      {At("missing"), At("missing"), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameExistingFile(c.a.c_str(), c.b.c_str()), c.same) << c.a << " vs " << c.b;
  }
}

}  // namespace
}  // namespace vardelk
