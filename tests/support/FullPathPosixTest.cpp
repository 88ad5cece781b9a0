/*
 * Checks how FullPath joins a directory prefix and a name on a POSIX host. A name that starts with
 * a slash stands as it is; others are appended unchanged, dots and backslashes included. The
 * length test works close to the 65534 characters a string can hold.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/FullPath.h"

namespace vardelk {
namespace {

TEST(FullPathPosixTest, AbsoluteNamesStandRelativeOnesFollowTheDirectory) {
  const struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"a.alt", "/home/nets/a.alt"},
      {"./a.alt", "/home/nets/./a.alt"},
      {"../a.alt", "/home/nets/../a.alt"},
      {".a.alt", "/home/nets/.a.alt"},
      {"/data/a.alt", "/data/a.alt"},
      {"//data/a.alt", "//data/a.alt"},
      // Another host's full names are plain names here.
      {"C:\\x\\a.alt", "/home/nets/C:\\x\\a.alt"},
      {"\\x\\a.alt", "/home/nets/\\x\\a.alt"},
  };
  const TString hdir("/home/nets/");
  for (const auto& c : cases) {
    TString path;
    ASSERT_TRUE(FullPath(hdir, c.name, &path)) << c.name;
    EXPECT_EQ(std::string(path.GetBuffer()), c.path) << c.name;
  }
}

TEST(FullPathPosixTest, APathTooLongForAStringIsRefused) {
  const TString hdir(("/" + std::string(65520, 'd') + "/").c_str());
  TString path;
  EXPECT_TRUE(FullPath(hdir, "a.alt", &path));
  // The directory has 65522 characters, so 5 more give 65527, while 20 more would give 65542.
  EXPECT_EQ(path.Length(), 65527);
  EXPECT_FALSE(FullPath(hdir, std::string(20, 'n').c_str(), &path));
  // An absolute name does not take the directory's length.
  EXPECT_TRUE(FullPath(hdir, ("/" + std::string(20, 'n')).c_str(), &path));
  // One character over the limit: the slash and 65534 more.
  EXPECT_FALSE(FullPath(hdir, ("/" + std::string(65534, 'n')).c_str(), &path));
}

}  // namespace
}  // namespace vardelk
