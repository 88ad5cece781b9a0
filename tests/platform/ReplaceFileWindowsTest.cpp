/*
 * Runs ReplaceFile and SameExistingFile against real files on Windows and checks the bytes on
 * disk, the names left behind and the refusals. SetUp makes a scratch directory for the test and
 * TearDown deletes it through RemoveAll. Make plants a file, Write takes one replacement from Open
 * through Out to Commit, and Contents and Names inspect the result. Tests that look between those
 * steps hold a ReplaceFile themselves; one destroyed without Commit must leave the old file as it
 * was.
 */
#include <gtest/gtest.h>
#include <windows.h>
// windows.h names a function of its own ReplaceFile.
#undef ReplaceFile

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "helpers/ScratchDir.h"
#include "platform/ReplaceFile.h"
#include "platform/SameFile.h"

namespace vardelk {
namespace {

namespace fs = std::filesystem;

const char kCyrillic[] = "\xD0\xBF\xD0\xBB\xD0\xB0\xD1\x82\xD0\xB0.alt";
const char kCjk[] = "\xE5\x9F\xBA\xE6\x9D\xBF.alt";

// Removes a directory with everything in it; `dir` in the "\\?\" form,
// which reaches past 260 characters (std::filesystem does not here).
void RemoveAll(const std::wstring& dir) {
  WIN32_FIND_DATAW entry;
  const HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = dir + L"\\" + name;
      // DeleteFileW refuses a read-only file, so the attribute is cleared first.
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveAll(path);
      } else {
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
  }
  RemoveDirectoryW(dir.c_str());
}

class ReplaceFileWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::MakeScratchDir("replace");
    ASSERT_FALSE(dir_.empty());
  }
  // Windows does not normalise a path behind "\\?\", so forward slashes have to become backslashes
  // beforehand.
  void TearDown() override { RemoveAll(L"\\\\?\\" + fs::u8path(dir_).make_preferred().wstring()); }

  std::string At(const std::string& name) const { return dir_ + "\\" + name; }
  std::wstring Wide(const std::string& name) const { return fs::u8path(At(name)).wstring(); }
  void Make(const std::string& name, const std::string& bytes) const {
    std::ofstream(fs::u8path(At(name)), std::ios::binary) << bytes;
  }
  // Binary mode keeps each CR visible to the comparison. A file that cannot be opened gives
  // "<missing>", which differs from the empty string of an empty file.
  std::string Contents(const std::string& name) const {
    std::ifstream in(fs::u8path(At(name)), std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The names in the directory (UTF-8), sorted: what was made and no leftovers.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().u8string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // False can come from Open or from Commit. `file` is destroyed before the caller goes on, so a
  // following Names() also shows whether a failed attempt cleaned up.
  bool Write(const std::string& path, const char* text) const {
    ReplaceFile file;
    if (!file.Open(path.c_str())) return false;
    file.Out() << text;
    return file.Commit();
  }

  std::string dir_;
};

TEST_F(ReplaceFileWindowsTest, NewAndExistingFilesWithCrLf) {
  ASSERT_TRUE(Write(At("new.alt"), "A\nB"));
  EXPECT_EQ(Contents("new.alt"), "A\r\nB");
  Make("old.alt", "an older and longer file");
  ASSERT_TRUE(Write(At("old.alt"), "new\n"));
  EXPECT_EQ(Contents("old.alt"), "new\r\n");
  ASSERT_TRUE(Write(At(kCyrillic), "c"));
  ASSERT_TRUE(Write(At(kCjk), "j"));
  EXPECT_EQ(Contents(kCyrillic), "c");
  EXPECT_EQ(Contents(kCjk), "j");
  // std::string compares bytes as unsigned, so the names starting with 0xD0 and 0xE5 sort after
  // the ASCII ones.
  EXPECT_EQ(Names(), (std::vector<std::string>{"new.alt", "old.alt", kCyrillic, kCjk}));
}

TEST_F(ReplaceFileWindowsTest, TheTemporaryFileSitsBesideTheTarget) {
  Make("x.alt", "old");
  ReplaceFile file;
  ASSERT_TRUE(file.Open(At("x.alt").c_str()));
  // Listed between Open and Commit, while both files exist. The dot sorts before `x`, which puts
  // the temporary file at index 0; its name is ".x.alt." and six more characters, 13 in all.
  const std::vector<std::string> names = Names();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].rfind(".x.alt.", 0), 0u) << names[0];
  EXPECT_EQ(names[0].size(), std::string(".x.alt.xxxxxx").size());
  file.Out() << "new\n";
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(Contents("x.alt"), "new\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"x.alt"});
}

TEST_F(ReplaceFileWindowsTest, LongNamesAndLongPaths) {
  // NTFS allows 255 characters in one name. A temporary name built as in the test above would need
  // 1 + 255 + 7 = 263, so it cannot hold the whole target name.
  const std::string name(255, 'n');
  ASSERT_TRUE(Write(At(name), "long"));
  EXPECT_EQ(Contents(name), "long");
  EXPECT_FALSE(Write(At(name + "n"), "too long"));
  // Past the classic 260 characters of a path.
  std::string deep;
  for (int i = 0; i < 6; ++i) deep += std::string(60, static_cast<char>('a' + i)) + "\\";
  const std::wstring extended = L"\\\\?\\" + fs::u8path(At(deep)).make_preferred().wstring();
  ASSERT_TRUE(fs::create_directories(extended));
  // Write gets the plain path, so reaching past 260 characters is left to ReplaceFile; the
  // directories alone add 6 * 61 = 366. The check below reads through the extended path, since
  // Contents would open the plain one.
  ASSERT_TRUE(Write(At(deep + "x.alt"), "deep"));
  std::ifstream in(fs::path(extended + L"x.alt"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "deep");
}

TEST_F(ReplaceFileWindowsTest, AReadOnlyFileIsNotReplaced) {
  Make("ro.alt", "old");
  ASSERT_TRUE(SetFileAttributesW(Wide("ro.alt").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(Write(At("ro.alt"), "new"));
  EXPECT_EQ(Contents("ro.alt"), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"ro.alt"});
  SetFileAttributesW(Wide("ro.alt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ReplaceFileWindowsTest, ALockedFileIsNotReplaced) {
  Make("locked.alt", "old");
  // Share mode 0 refuses other opens of the file while `h` is held. It must be closed before
  // Contents, which would otherwise return "<missing>".
  const HANDLE h =
      CreateFileW(Wide("locked.alt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(Write(At("locked.alt"), "new"));
  CloseHandle(h);
  EXPECT_EQ(Contents("locked.alt"), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"locked.alt"});
}

TEST_F(ReplaceFileWindowsTest, WhatCannotBeWrittenDoesNotOpen) {
  ReplaceFile missingDir;
  EXPECT_FALSE(missingDir.Open(At("missing\\x.alt").c_str()));
  fs::create_directory(At("dir"));
  ReplaceFile dir;
  EXPECT_FALSE(dir.Open(At("dir").c_str()));
  // Both ReplaceFile objects are still alive here, so a failed Open may not leave a temporary file
  // for the destructor to remove.
  EXPECT_EQ(Names(), std::vector<std::string>{"dir"});
}

TEST_F(ReplaceFileWindowsTest, TheNulDeviceIsWrittenInPlace) {
  ASSERT_TRUE(Write(At("NUL"), "discarded\n"));
  ASSERT_TRUE(Write("NUL", "discarded\n"));
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

TEST_F(ReplaceFileWindowsTest, AbandoningLeavesTheOldFileAndNoTemporary) {
  Make("keep", "old");
  {
    ReplaceFile file;
    ASSERT_TRUE(file.Open(At("keep").c_str()));
    file.Out() << "dropped by the destructor";
  }
  EXPECT_EQ(Contents("keep"), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"keep"});
}

// A fatal exit and the console's control handler remove the temporary file
// by its name while the write still holds it open.
TEST_F(ReplaceFileWindowsTest, TheTemporaryFileCanBeRemovedWhileItIsWritten) {
  Make("keep", "old");
  {
    ReplaceFile file;
    ASSERT_TRUE(file.Open(At("keep").c_str()));
    file.Out() << "never finished";
    std::vector<std::string> names = Names();
    names.erase(std::remove(names.begin(), names.end(), "keep"), names.end());
    ASSERT_EQ(names.size(), 1u);
    // Windows deletes an open file only if its handle was opened with delete sharing, so this
    // fails unless ReplaceFile asks for that. The destructor then runs with the temporary file
    // already deleted and must still leave `keep` alone.
    EXPECT_NE(DeleteFileW(Wide(names[0]).c_str()), 0) << "error " << GetLastError();
  }
  EXPECT_EQ(Contents("keep"), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"keep"});
}

TEST_F(ReplaceFileWindowsTest, SameExistingFileComparesTheFilesNotTheNames) {
  Make("x.alt", "x");
  Make("y.alt", "y");
  Make(kCyrillic, "c");
  fs::create_directory(At("d"));
  ASSERT_TRUE(CreateHardLinkW(Wide("hx.alt").c_str(), Wide("x.alt").c_str(), nullptr));
  // The true cases reach one file by another letter case, a detour in the path, a forward slash or
  // a hard link, so comparing strings would not do. A missing file is not even the same as itself,
  // because nothing exists to compare.
  const struct {
    std::string a;
    std::string b;
    bool same;
  } cases[] = {
      {At("x.alt"), At("X.ALT"), true},        {At("x.alt"), dir_ + "\\.\\x.alt", true},
      {At("x.alt"), At("d\\..\\x.alt"), true}, {At("x.alt"), dir_ + "/x.alt", true},
      {At("x.alt"), At("hx.alt"), true},       {At(kCyrillic), At(kCyrillic), true},
      {At("x.alt"), At("y.alt"), false},       {At("x.alt"), At("missing"), false},
      {At("missing"), At("missing"), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameExistingFile(c.a.c_str(), c.b.c_str()), c.same) << c.a << " vs " << c.b;
  }
}

}  // namespace
}  // namespace vardelk
