#include <gtest/gtest.h>

#include <string>

#include "helpers/StringText.h"
#include "support/CurrentDirectory.h"

namespace vardelk {
namespace {

using testing::Str;

TEST(CurrentDirectoryTest, PrefixesOfHostDirectories) {
  const std::string deep = "C:\\" + std::string(70, 'd') + "\\" + std::string(70, 'e');
  const struct {
    std::string dir;
    char separator;
    std::string prefix;
  } cases[] = {
      {"A:\\WORK", '\\', "A:\\WORK\\"},
      {"C:\\", '\\', "C:\\"},
      {"C:\\A\\B\\C", '\\', "C:\\A\\B\\C\\"},
      {"D:\\WORK\\NETS\\", '\\', "D:\\WORK\\NETS\\"},
      // Deeper than the 63 characters of a DOS directory: never cut.
      {deep, '\\', deep + "\\"},
      {"\\\\server\\share\\nets", '\\', "\\\\server\\share\\nets\\"},
      {"\\\\server\\share\\", '\\', "\\\\server\\share\\"},
      {"/home/nets", '/', "/home/nets/"},
      {"/home/nets//", '/', "/home/nets/"},
      {"/", '/', "/"},
      // No directory to be had, or one too long for a string: relative to
      // the process, not the root.
      {".", '/', "./"},
      {".", '\\', ".\\"},
      {"", '/', "./"},
      {"/" + std::string(65534, 'x'), '/', "./"},
      {"/" + std::string(65532, 'x'), '/', "/" + std::string(65532, 'x') + "/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Str(DirectoryPrefix(c.dir, c.separator)), c.prefix) << c.dir.substr(0, 80);
  }
}

TEST(CurrentDirectoryTest, RootsOfPrefixes) {
  EXPECT_EQ(Str(RootOf(TString("D:\\WORK\\NETS\\"), 3)), "D:\\");
  EXPECT_EQ(Str(RootOf(TString("\\\\srv\\sh\\nets\\"), 9)), "\\\\srv\\sh\\");
  EXPECT_EQ(Str(RootOf(TString("/home/nets/"), 1)), "/");
  EXPECT_EQ(Str(RootOf(TString("./"), 0)), "./");
}

}  // namespace
}  // namespace vardelk
