#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "helpers/ScratchDir.h"
#include "platform/HostFile.h"
#include "support/TextIn.h"

namespace vardelk {
namespace {

namespace fs = std::filesystem;

class HostFileWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::MakeScratchDir("hostfile");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { testing::RemoveScratchDir(dir_); }

  std::string At(const std::string& name) const { return dir_ + "/" + name; }
  void Make(const std::string& name, const std::string& bytes) const {
    std::ofstream(fs::u8path(At(name)), std::ios::binary) << bytes;
  }
  // Everything HostRead gives for the file, or "<cannot open>".
  std::string ReadRaw(const std::string& name) const {
    const HostHandle file = HostOpenForReading(At(name).c_str());
    if (file == kNoHandle) return "<cannot open>";
    std::string out;
    char buf[7];
    for (long got; (got = HostRead(file, buf, sizeof buf)) > 0;)
      out.append(buf, static_cast<std::size_t>(got));
    EXPECT_TRUE(HostClose(file));
    return out;
  }

  std::string dir_;
};

TEST_F(HostFileWindowsTest, BytesArriveAsTheyAreInTheFile) {
  // No C runtime text mode: CR LF, a lone CR and 0x1A are left to the tool.
  const std::string bytes =
      "A\r\nB\rC\n\x1A"
      "D\r\n";
  Make("in.net", bytes);
  EXPECT_EQ(ReadRaw("in.net"), bytes);
  TextIn in;
  ASSERT_TRUE(in.Open(At("in.net").c_str()));
  std::string seen;
  for (int c; (c = in.get()) >= 0;) seen += static_cast<char>(c);
  EXPECT_EQ(seen, "A\nBC\n");
}

TEST_F(HostFileWindowsTest, NamesOutsideTheAnsiCodePage) {
  for (const char* name :
       {"\xD0\xBF\xD0\xBB\xD0\xB0\xD1\x82\xD0\xB0.net", "\xE5\x9F\xBA\xE6\x9D\xBF.net"}) {
    Make(name, name);
    EXPECT_EQ(ReadRaw(name), name);
  }
  // A name that is not UTF-8 names no file.
  EXPECT_EQ(ReadRaw("\xFF.net"), "<cannot open>");
}

TEST_F(HostFileWindowsTest, WhatCannotBeReadDoesNotOpen) {
  EXPECT_EQ(ReadRaw("missing.net"), "<cannot open>");
  fs::create_directory(At("sub"));
  EXPECT_EQ(ReadRaw("sub"), "<cannot open>");
  // A file another program holds without sharing.
  Make("locked.net", "x");
  const std::wstring locked = fs::u8path(At("locked.net")).wstring();
  const HANDLE h = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadRaw("locked.net"), "<cannot open>");
  TextIn in;
  EXPECT_FALSE(in.Open(At("locked.net").c_str()));
  CloseHandle(h);
  EXPECT_EQ(ReadRaw("locked.net"), "x");
}

TEST_F(HostFileWindowsTest, WritesToAFileAreTheBytesAsGiven) {
  const std::wstring name = fs::u8path(At("out")).wstring();
  const HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  const std::string text = "\xD0\xBF\n" + std::string(3 << 20, 'x');
  EXPECT_TRUE(HostWriteAll(reinterpret_cast<HostHandle>(h), text.data(), text.size()));
  EXPECT_TRUE(HostClose(reinterpret_cast<HostHandle>(h)));
  EXPECT_EQ(ReadRaw("out"), text);
}

}  // namespace
}  // namespace vardelk
