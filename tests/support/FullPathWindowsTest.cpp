/*
 * Checks how FullPath places names in the forms Windows knows, and how HostRootLength measures the
 * root of a directory name. The two meet in names that start with a single separator: these keep
 * the drive or share of the directory and replace the rest. Names with a drive and separator, or
 * with two leading separators, stand unchanged, and the others are appended as written.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/HostPath.h"
#include "support/FullPath.h"

namespace vardelk {
namespace {

// A refused path is reported with its name but doesn't stop the test. The text is copied into the
// result before the local string goes away.
std::string Placed(const char* hdir, const char* name) {
  TString path;
  EXPECT_TRUE(FullPath(TString(hdir), name, &path)) << name;
  return path.GetBuffer();
}

TEST(FullPathWindowsTest, FullNamesStandDriveRootedNamesTakeTheDrive) {
  const struct {
    const char* hdir;
    const char* name;
    const char* path;
  } cases[] = {
      {"C:\\WORK\\NETS\\", "a.alt", "C:\\WORK\\NETS\\a.alt"},
      {"C:\\WORK\\NETS\\", ".\\A.NET", "C:\\WORK\\NETS\\.\\A.NET"},
      {"C:\\WORK\\NETS\\", "..\\a.alt", "C:\\WORK\\NETS\\..\\a.alt"},
      {"C:\\WORK\\NETS\\", "sub/a.alt", "C:\\WORK\\NETS\\sub/a.alt"},
      {"C:\\WORK\\NETS\\", "C:\\x\\a.alt", "C:\\x\\a.alt"},
      {"C:\\WORK\\NETS\\", "c:/x/a.alt", "c:/x/a.alt"},
      {"C:\\WORK\\NETS\\", "D:\\a.alt", "D:\\a.alt"},
      {"C:\\WORK\\NETS\\", "\\\\server\\share\\a.alt", "\\\\server\\share\\a.alt"},
      {"C:\\WORK\\NETS\\", "//server/share/a.alt", "//server/share/a.alt"},
      {"C:\\WORK\\NETS\\", "\\\\?\\C:\\x\\a.alt", "\\\\?\\C:\\x\\a.alt"},
      {"C:\\WORK\\NETS\\", "\\x\\a.alt", "C:\\x\\a.alt"},
      {"C:\\WORK\\NETS\\", "/x/a.alt", "C:/x/a.alt"},
      {"C:\\", "\\a.alt", "C:\\a.alt"},
      // Relative to drive D's own directory: not a form the tool takes apart.
      {"C:\\WORK\\NETS\\", "D:a.alt", "C:\\WORK\\NETS\\D:a.alt"},
      {"\\\\srv\\share\\nets\\", "\\x\\a.alt", "\\\\srv\\share\\x\\a.alt"},
      {"\\\\srv\\share\\nets\\", "a.alt", "\\\\srv\\share\\nets\\a.alt"},
      // Without a current directory the host resolves the name itself.
      {".\\", "\\x\\a.alt", "\\x\\a.alt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Placed(c.hdir, c.name), c.path) << c.hdir << " + " << c.name;
  }
}

// The length includes the separator that closes the root: 2 + 3 + 1 + 5 + 1 = 12 for a share, and
// a long-path prefix counts as well, as in 4 + 3 = 7 for a drive.
TEST(FullPathWindowsTest, RootsOfDirectoryNames) {
  const struct {
    const char* dir;
    std::size_t root;
  } cases[] = {
      {"C:\\WORK\\NETS\\", 3},
      {"z:/tmp/", 3},
      {"\\\\srv\\share\\nets\\", 12},
      {"\\\\srv\\share\\", 12},
      {"\\\\?\\C:\\WORK\\", 7},
      {"\\\\?\\UNC\\srv\\share\\nets\\", 18},
      // A server without a share is no root.
      {"\\\\srv\\", 0},
      {".\\", 0},
      {"WORK\\", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(HostRootLength(c.dir), c.root) << c.dir;
}

TEST(FullPathWindowsTest, APathTooLongForAStringIsRefused) {
  // 65524 characters: 5 more fit, 20 more don't. The rooted name fits again because only the drive
  // is taken from the directory.
  const std::string hdir = "C:\\" + std::string(65520, 'd') + "\\";
  TString path;
  EXPECT_TRUE(FullPath(TString(hdir.c_str()), "a.alt", &path));
  EXPECT_FALSE(FullPath(TString(hdir.c_str()), std::string(20, 'n').c_str(), &path));
  EXPECT_TRUE(FullPath(TString(hdir.c_str()), "\\short.alt", &path));
  EXPECT_EQ(std::string(path.GetBuffer()), "C:\\short.alt");
}

}  // namespace
}  // namespace vardelk
