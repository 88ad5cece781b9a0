/*
 * Checks the prefixes GetCurDir and GetCurDisk give on a POSIX host against real directories
 * entered with chdir. The fixture keeps the old working directory open as a descriptor and makes a
 * fresh temporary directory, which each test enters itself. A test must leave that directory
 * empty, as rmdir in TearDown removes nothing else.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "helpers/StringText.h"
#include "support/CurrentDirectory.h"

namespace vardelk {
namespace {

using testing::Str;

std::string WorkingDir() {
  std::vector<char> buf(1 << 16);
  return getcwd(buf.data(), buf.size()) != nullptr ? std::string(buf.data()) : std::string();
}

// Runs each test from a fresh temporary directory and returns to the old
// working directory afterwards.
class PosixCurrentDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(saved_, 0);
    char templ[] = "/tmp/vardelk-curdir-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    // getcwd reports a path free of symbolic links, so the expected text has to be resolved too,
    // for hosts where /tmp is a link.
    char real[PATH_MAX];
    ASSERT_NE(realpath(templ, real), nullptr);
    dir_ = real;
  }
  void TearDown() override {
    // Going back by descriptor needs no path, so it works even from a removed directory.
    ASSERT_EQ(fchdir(saved_), 0);
    close(saved_);
    rmdir(dir_.c_str());
  }

  int saved_ = -1;
  std::string dir_;
};

TEST_F(PosixCurrentDirTest, WorkingDirectoryWithOneClosingSlash) {
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  EXPECT_EQ(Str(GetCurDir()), dir_ + "/");
  ASSERT_EQ(chdir("/"), 0);
  EXPECT_EQ(Str(GetCurDir()), "/");
  EXPECT_EQ(Str(GetCurDisk()), "/");
}

TEST_F(PosixCurrentDirTest, PathsLongerThanPathMax) {
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  const std::string name(200, 'd');
  std::string expected = dir_;
  int depth = 0;
  // Each level adds 201 characters. Levels are made and entered by relative name, since the host
  // refuses a single path beyond PATH_MAX.
  while (expected.size() <= 2 * PATH_MAX) {
    ASSERT_EQ(mkdir(name.c_str(), 0700), 0);
    ASSERT_EQ(chdir(name.c_str()), 0);
    expected += "/" + name;
    ++depth;
  }
  EXPECT_EQ(Str(GetCurDir()), expected + "/");
  for (; depth > 0; --depth) {
    ASSERT_EQ(chdir(".."), 0);
    ASSERT_EQ(rmdir(name.c_str()), 0);
  }
}

TEST_F(PosixCurrentDirTest, AVanishedDirectoryGivesTheProcessRelativePrefix) {
  const std::string gone = dir_ + "/gone";
  ASSERT_EQ(mkdir(gone.c_str(), 0700), 0);
  ASSERT_EQ(chdir(gone.c_str()), 0);
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  ASSERT_TRUE(WorkingDir().empty()) << "the host still names the removed directory";
  EXPECT_EQ(Str(GetCurDir()), "./");
  EXPECT_EQ(Str(GetCurDisk()), "./");
}

}  // namespace
}  // namespace vardelk
