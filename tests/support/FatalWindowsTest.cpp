#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/TextOut.h"
#include "support/Fatal.h"
#include "support/TString.h"

namespace vardelk {
namespace {

namespace fs = std::filesystem;

// The death tests send standard output of the dying child to a file, so the
// message it prints there can be looked at afterwards. The child is a process
// of its own that runs the test from its start, so the file's name must not
// depend on the process: it is named after the test.
class FatalWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (fs::temp_directory_path() /
             (std::string("vardelk-") +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".out"))
                .generic_string();
  }
  void TearDown() override { fs::remove(fs::u8path(path_)); }

  std::string Path() const { return path_; }
  void RedirectStdout() const {
    const HANDLE h = CreateFileW(fs::u8path(Path()).wstring().c_str(), GENERIC_WRITE, 0, nullptr,
                                 CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE || !SetStdHandle(STD_OUTPUT_HANDLE, h)) ExitProcess(99);
  }
  std::string Output() const {
    std::ifstream in(fs::u8path(Path()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::string path_;
};

TEST_F(FatalWindowsTest, TheMessagesEndInCrLfAfterWhatTheConsoleHeld) {
  EXPECT_EXIT(
      {
        RedirectStdout();
        Console() << " Compare netlist\n";
        OutOfMemory();
      },
      ::testing::ExitedWithCode(kTroubleStatus), "");
  EXPECT_EQ(Output(), " Compare netlist\r\n error out of memory\r\n");
  EXPECT_EXIT(
      {
        RedirectStdout();
        TString s('x', kMaxStringLength);
        s += static_cast<unsigned char>('y');
      },
      ::testing::ExitedWithCode(kTroubleStatus), "");
  EXPECT_EQ(Output(), " error string longer than 65534 characters\r\n");
}

TEST_F(FatalWindowsTest, ExitProcessFlushesTheConsoleWithCrLf) {
  EXPECT_EXIT(
      {
        RedirectStdout();
        Console() << " netlist equal " << 3 << " nets! \nok!\n";
        vardelk::ExitProcess(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Output(), " netlist equal 3 nets! \r\nok!\r\n");
}

}  // namespace
}  // namespace vardelk
