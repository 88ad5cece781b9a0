#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "helpers/ScratchDir.h"
#include "helpers/StringText.h"
#include "support/CurrentDirectory.h"

namespace vardelk {
namespace {

namespace fs = std::filesystem;

using testing::Str;

std::string Backslashed(std::string name) {
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

// Runs each test from a fresh scratch directory and returns to the old
// current directory afterwards.
class WindowsCurrentDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = fs::current_path();
    dir_ = testing::MakeScratchDir("curdir");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    fs::current_path(saved_);
    testing::RemoveScratchDir(dir_);
  }

  fs::path saved_;
  std::string dir_;
};

TEST_F(WindowsCurrentDirTest, TheWholeDirectoryInDriveLetterForm) {
  // Deeper than the 63 characters of a DOS directory, with names outside
  // any ANSI code page.
  std::string expected = Backslashed(dir_);
  ASSERT_EQ(expected[1], ':');
  for (const char* name :
       {"first-level-of-a-deep-folder", "second-level-of-a-deep-folder",
        "\xD0\xBF\xD0\xBB\xD0\xB0\xD1\x82\xD0\xB0", "\xE5\x9F\xBA\xE6\x9D\xBF"}) {
    expected += std::string("\\") + name;
  }
  ASSERT_GT(expected.size(), 63u);
  fs::create_directories(fs::u8path(expected));
  fs::current_path(fs::u8path(expected));
  EXPECT_EQ(Str(GetCurDir()), expected + "\\");
  EXPECT_EQ(Str(GetCurDisk()), expected.substr(0, 3));
}

TEST_F(WindowsCurrentDirTest, TheRootOfADriveHasOneBackslash) {
  const std::string root = Backslashed(dir_).substr(0, 3);
  fs::current_path(fs::u8path(root));
  EXPECT_EQ(Str(GetCurDir()), root);
  EXPECT_EQ(Str(GetCurDisk()), root);
}

}  // namespace
}  // namespace vardelk
