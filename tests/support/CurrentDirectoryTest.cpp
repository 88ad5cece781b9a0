#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/CurrentDirectory.h"

namespace vardelk {
namespace {

// The substituted host: a current drive and the directory it reports.
int gDrive = 0;
const char* gDir = nullptr;  // null: the query fails and leaves buf alone
int gAskedDrive = -1;

int FakeDrive() { return gDrive; }

int FakeDirOfDrive(int drive, char* buf) {
  gAskedDrive = drive;
  if (gDir == nullptr) return -1;
  std::strcpy(buf, gDir);
  return 0;
}

const DriveQueries kFake = {FakeDrive, FakeDirOfDrive};

std::string Text(const TString& s) { return std::string(s.GetBuffer(), s.Length()); }

TEST(CurrentDirectoryTest, DriveFormsFromTheQueries) {
  const struct {
    int drive;
    const char* dir;
    const char* dirForm;
    const char* diskForm;
  } cases[] = {
      {0, "WORK", "A:\\WORK\\", "A:\\"},
      {2, "", "C:\\", "C:\\"},
      {2, "A\\B\\C", "C:\\A\\B\\C\\", "C:\\"},
      {3, "WORK\\NETS", "D:\\WORK\\NETS\\", "D:\\"},
      {2, nullptr, "C:\\", "C:\\"},
      {25, "123456789012345678901234567890123456789012345678901234567890123",
       "Z:\\123456789012345678901234567890123456789012345678901234567890123\\", "Z:\\"},
  };
  for (const auto& c : cases) {
    gDrive = c.drive;
    gDir = c.dir;
    gAskedDrive = -1;
    EXPECT_EQ(Text(DriveDirForm(kFake)), c.dirForm);
    // The directory query counts drive A as 1.
    EXPECT_EQ(gAskedDrive, c.drive + 1);
    EXPECT_EQ(Text(DriveDiskForm(kFake)), c.diskForm);
  }
}

#ifndef _WIN32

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
    char real[PATH_MAX];
    ASSERT_NE(realpath(templ, real), nullptr);
    dir_ = real;
  }
  void TearDown() override {
    ASSERT_EQ(fchdir(saved_), 0);
    close(saved_);
    rmdir(dir_.c_str());
  }

  int saved_ = -1;
  std::string dir_;
};

TEST_F(PosixCurrentDirTest, WorkingDirectoryWithOneClosingSlash) {
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  EXPECT_EQ(Text(GetCurDir()), dir_ + "/");
  ASSERT_EQ(chdir("/"), 0);
  EXPECT_EQ(Text(GetCurDir()), "/");
  EXPECT_EQ(Text(GetCurDisk()), "/");
}

TEST_F(PosixCurrentDirTest, PathsLongerThanPathMax) {
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  const std::string name(200, 'd');
  std::string expected = dir_;
  int depth = 0;
  while (expected.size() <= 2 * PATH_MAX) {
    ASSERT_EQ(mkdir(name.c_str(), 0700), 0);
    ASSERT_EQ(chdir(name.c_str()), 0);
    expected += "/" + name;
    ++depth;
  }
  EXPECT_EQ(Text(GetCurDir()), expected + "/");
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
  EXPECT_EQ(Text(GetCurDir()), "./");
}

#endif

}  // namespace
}  // namespace vardelk
