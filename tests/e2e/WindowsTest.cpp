// The Windows build's own cases: drive letters, deep and long paths, names
// outside the ANSI code page, read-only files, names that differ only in
// letter case, full and drive-rooted names, and the names Windows reserves.
// They run against vardelk.exe under wine, whose drive Z: is the build host's
// root.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "e2e/Harness.h"

namespace vardelk::e2e {
namespace {

#define VARDELK_WINDOWS_ONLY() \
  if (!WindowsRun()) GTEST_SKIP() << "Windows build only (VARDELK_TEST_BINARY=...vardelk.exe)"

const std::string kInNet = "(\nN\nA-1\nB-2\n)\n";
const std::string kConverted = Crlf("\nBOARD = ORCAD.PCB;\n\nPARTS\n\n\nNETS\n\nN = A/1 , B/2;\n");
const std::string kEmptyAlt = Crlf("\nBOARD = ORCAD.PCB;\n\nPARTS\n\n\nNETS\n\n");
const std::string kA = "NETS\nN = A/1, B/2;\n";
const std::string kB = "NETS\nM = B/2, A/1;\n";
const std::string kOk = "\nok!\n";
const std::string kEqual = " netlist equal 1 nets! \nok!\n";
const char kCyrillic[] = "\xD0\xBF\xD0\xBB\xD0\xB0\xD1\x82\xD0\xB0";  // плата
const char kCjk[] = "\xE5\x9F\xBA\xE6\x9D\xBF";                       // 基板

// The wine prefix whose drives the tool sees.
std::string WinePrefix() {
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix != nullptr && *prefix != 0) return prefix;
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.wine";
}

// Drive V: of the wine prefix mapped to a directory while the object lives.
class MappedDrive {
 public:
  explicit MappedDrive(const std::string& dir) : link_(WinePrefix() + "/dosdevices/v:") {
    std::remove(link_.c_str());
    ok_ = symlink(dir.c_str(), link_.c_str()) == 0;
  }
  ~MappedDrive() { std::remove(link_.c_str()); }
  bool ok() const { return ok_; }

 private:
  std::string link_;
  bool ok_ = false;
};

// The scratch directory's prefix without its drive: "\tmp\vardelk-e2e-X\".
std::string WithoutDrive(const Scratch& dir) { return dir.prefix().substr(2); }

TEST(WindowsDirectoryTest, DriveLetterCurrentDirectories) {
  VARDELK_WINDOWS_ONLY();
  Scratch dir;
  EXPECT_EQ(dir.prefix().rfind("Z:\\tmp\\vardelk-e2e-", 0), 0u) << dir.prefix();
  ASSERT_EQ(mkdir(dir.Path("sub").c_str(), 0755), 0);
  dir.Write("a.alt", kA);
  dir.Write("sub/b.alt", kB);
  MappedDrive drive(dir.Path(""));
  ASSERT_TRUE(drive.ok());
  // At the root of a drive the prefix is the one backslash.
  RunResult run = dir.Vardelk({"-c", "missing.alt", "a.alt"});
  EXPECT_EQ(run.out, Shown(std::string(kBanner) + " error read file V:\\missing.alt\n"));
  EXPECT_EQ(run.status, 2);
  run = dir.Vardelk({"-c", "a.alt", "sub\\b.alt"});
  EXPECT_EQ(run.out, Shown(kBanner + kEqual));
  // A directory of the drive; "\" names the drive's root.
  run = dir.Vardelk({"-c", "b.alt", "\\missing.alt"}, "", "sub");
  EXPECT_EQ(run.out, Shown(std::string(kBanner) + " error read file V:\\missing.alt\n"));
  run = dir.Vardelk({"-c", "missing.alt", "\\a.alt"}, "", "sub");
  EXPECT_EQ(run.out, Shown(std::string(kBanner) + " error read file V:\\sub\\missing.alt\n"));
  run = dir.Vardelk({"-c", "b.alt", "\\a.alt"}, "", "sub");
  EXPECT_EQ(run.out, Shown(kBanner + kEqual));
}

TEST(WindowsDirectoryTest, FoldersDeeperThanSixtyThreeCharacters) {
  VARDELK_WINDOWS_ONLY();
  Scratch dir;
  const std::string sub = "a-folder-of-the-cad-workstation/with-its-netlists-for-one-board";
  ASSERT_EQ(mkdir(dir.Path("a-folder-of-the-cad-workstation").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.Path(sub).c_str(), 0755), 0);
  dir.Write(sub + "/in.net", kInNet);
  std::string prefix = dir.prefix() + sub + "\\";
  for (char& c : prefix) c = c == '/' ? '\\' : c;
  ASSERT_GT(prefix.size(), 63u + 3u);
  RunResult run = dir.Vardelk({"-tn", "in.net", "out.alt"}, "", sub);
  EXPECT_EQ(run.out, Shown(kBanner + kOk));
  EXPECT_EQ(dir.Read(sub + "/out.alt"), kConverted);
  run = dir.Vardelk({"-c", "out.alt", "missing.alt"}, "", sub);
  EXPECT_EQ(run.out, Shown(kBanner + (" error read file " + prefix + "missing.alt\n")));
  EXPECT_EQ(run.status, 2);
}

// Wine starts no program in a folder deeper than 260 characters; names that
// reach that deep from a shallower folder work.
TEST(WindowsDirectoryTest, PathsPastTwoHundredSixtyCharacters) {
  VARDELK_WINDOWS_ONLY();
  Scratch dir;
  std::string deep;
  for (char c = 'a'; c <= 'e'; ++c) {
    deep += std::string(60, c) + "/";
    ASSERT_EQ(mkdir(dir.Path(deep).c_str(), 0755), 0);
  }
  dir.Write(deep + "in.net", kInNet);
  std::string typed = deep;
  for (char& c : typed) c = c == '/' ? '\\' : c;
  ASSERT_GT(dir.prefix().size() + typed.size(), 300u);
  const RunResult run = dir.Vardelk({"-tn", typed + "in.net", typed + "out.alt"});
  EXPECT_EQ(run.out, Shown(kBanner + kOk));
  EXPECT_EQ(dir.Read(deep + "out.alt"), kConverted);
  EXPECT_EQ(ListDirectory(dir.Path(deep)), (std::vector<std::string>{"in.net", "out.alt"}));
}

TEST(WindowsNameTest, NamesOutsideTheAnsiCodePage) {
  VARDELK_WINDOWS_ONLY();
  const std::string net = std::string(kCyrillic) + ".net";
  const std::string alt = std::string(kCjk) + ".alt";
  const std::string missing = std::string(kCyrillic) + kCjk + ".alt";
  const Case cases[] = {
      {"Cyrillic file 1, CJK file 2",
       {{net, kInNet}},
       {"-tn", net, alt},
       kOk,
       0,
       {{alt, kConverted}}},
      {"compare with a CJK name", {{alt, kA}, {"b.alt", kB}}, {"-c", "b.alt", alt}, kEqual},
      {"the message shows the name as typed",
       {{alt, kA}},
       {"-c", alt, missing},
       " error read file {DIR}" + missing + "\n",
       2},
  };
  for (const Case& c : cases) Check(c);
}

TEST(WindowsNameTest, ExistingAndReadOnlyFileTwo) {
  VARDELK_WINDOWS_ONLY();
  Check({"an existing file 2 is replaced",
         {{"in.net", kInNet}, {"out.alt", kOld}},
         {"-tn", "in.net", "out.alt"},
         kOk,
         0,
         {{"out.alt", kConverted}}});
  // Without write permission on the build host the file is read-only to
  // Windows (FILE_ATTRIBUTE_READONLY).
  Scratch dir;
  dir.Write("in.net", kInNet);
  dir.Write("out.alt", kOld);
  ASSERT_EQ(chmod(dir.Path("out.alt").c_str(), 0444), 0);
  const RunResult run = dir.Vardelk({"-tn", "in.net", "out.alt"});
  EXPECT_EQ(run.out, Shown(kBanner + (" error write file " + dir.prefix() + "out.alt\n")));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(dir.Read("out.alt"), kOld);
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.net", "out.alt"}));
}

// File names are one name whatever their letter case, so each of these
// would write over file 1.
TEST(WindowsNameTest, FileTwoNamesFileOneAnotherWay) {
  VARDELK_WINDOWS_ONLY();
  const std::map<std::string, std::optional<std::string>> kept = {{"A.NET", kInNet}};
  const Case cases[] = {
      {".\\A.NET", {{"A.NET", kInNet}}, {"-tn", "A.NET", ".\\A.NET"}, kUsage, 255, kept},
      {"letter case", {{"A.NET", kInNet}}, {"-tn", "A.NET", "a.net"}, kUsage, 255, kept},
      {".\\ and letter case", {{"A.NET", kInNet}}, {"-tn", "A.NET", ".\\a.NET"}, kUsage, 255, kept},
      {"file 1 spelt with .\\",
       {{"A.NET", kInNet}},
       {"-tn", ".\\a.net", "A.NET"},
       kUsage,
       255,
       kept},
      {"/ for \\", {{"A.NET", kInNet}}, {"-tn", "A.NET", "./A.Net"}, kUsage, 255, kept},
      {"a full name", {{"A.NET", kInNet}}, {"-tn", "A.NET", "{DIR}a.net"}, kUsage, 255, kept},
      // Windows drops trailing dots and spaces of a name.
      {"a trailing dot", {{"A.NET", kInNet}}, {"-tn", "A.NET", "a.net."}, kUsage, 255, kept},
  };
  for (const Case& c : cases) Check(c);
}

TEST(WindowsNameTest, FullAndDriveRootedNames) {
  VARDELK_WINDOWS_ONLY();
  const Case cases[] = {
      {"C:\\ form", {{"a.alt", kA}, {"b.alt", kB}}, {"-c", "{DIR}a.alt", "b.alt"}, kEqual},
      {"a missing C:\\ name is shown as typed",
       {{"vardelk-e2e-no-such-file.alt", kA}},
       {"-c", "C:\\vardelk-e2e-no-such-file.alt", "vardelk-e2e-no-such-file.alt"},
       " error read file C:\\vardelk-e2e-no-such-file.alt\n",
       2},
      {"a missing UNC name is shown as typed",
       {{"a.alt", kA}},
       {"-c", "a.alt", "\\\\vardelk-no-such-server\\share\\b.alt"},
       " error read file \\\\vardelk-no-such-server\\share\\b.alt\n",
       2},
      {"one file written full and relative: equal names",
       {{"a.alt", kA}},
       {"-c", "{DIR}A.ALT", "a.alt"},
       kUsage,
       255},
  };
  for (const Case& c : cases) Check(c);
  {
    Scratch dir;
    dir.Write("a.alt", kA);
    dir.Write("b.alt", kB);
    const std::string forward = [&] {
      std::string p = dir.prefix();
      for (char& c : p) c = c == '\\' ? '/' : c;
      return p;
    }();
    RunResult run = dir.Vardelk({"-c", forward + "a.alt", "b.alt"});
    EXPECT_EQ(run.out, Shown(kBanner + kEqual)) << "C:/ form";
    // "\dir" names the root of the current drive, here Z:.
    run = dir.Vardelk({"-c", WithoutDrive(dir) + "a.alt", "b.alt"});
    EXPECT_EQ(run.out, Shown(kBanner + kEqual)) << "\\dir form";
    run = dir.Vardelk({"-c", WithoutDrive(dir) + "missing.alt", "b.alt"});
    EXPECT_EQ(run.out, Shown(kBanner + (" error read file " + dir.prefix() + "missing.alt\n")));
    EXPECT_EQ(run.status, 2);
  }
}

// Writing by a full name onto drive C: of the wine prefix.
TEST(WindowsNameTest, AFullNameOnAnotherDrive) {
  VARDELK_WINDOWS_ONLY();
  const std::string name = "vardelk-e2e-" + std::to_string(getpid()) + ".alt";
  const std::string onHost = WinePrefix() + "/drive_c/" + name;
  Scratch dir;
  dir.Write("in.net", kInNet);
  const RunResult run = dir.Vardelk({"-tn", "in.net", "C:\\" + name});
  EXPECT_EQ(run.out, Shown(kBanner + kOk));
  std::optional<std::string> written;
  if (FILE* f = std::fopen(onHost.c_str(), "rb")) {
    std::string bytes;
    char buf[512];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
    written = bytes;
  }
  std::remove(onHost.c_str());
  EXPECT_EQ(written, kConverted);
}

// Reserved device names name devices, not files: NUL reads as empty and
// swallows what is written, as /dev/null does on POSIX.
TEST(WindowsNameTest, ReservedNamesAndTrailingDotsAndSpaces) {
  VARDELK_WINDOWS_ONLY();
  const Case cases[] = {
      {"NUL as file 2", {{"in.net", kInNet}}, {"-tn", "in.net", "NUL"}, kOk, 0},
      {"nul as file 2, any case", {{"in.net", kInNet}}, {"-tn", "in.net", "nul"}, kOk, 0},
      {"NUL as file 1", {}, {"-tn", "NUL", "out.alt"}, kOk, 0, {{"out.alt", kEmptyAlt}}},
      {"a trailing dot is dropped",
       {{"in.net", kInNet}},
       {"-tn", "in.net", "out.alt."},
       kOk,
       0,
       {{"out.alt", kConverted}}},
      {"a trailing space is dropped",
       {{"in.net", kInNet}},
       {"-tn", "in.net", "out.alt "},
       kOk,
       0,
       {{"out.alt", kConverted}}},
      {"compare reads one file under two names",
       {{"a.alt", kA}},
       {"-c", "a.alt", "a.alt."},
       kEqual},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace
}  // namespace vardelk::e2e
