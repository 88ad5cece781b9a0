#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/HostFile.h"

namespace vardelk {
namespace {

// What row `y` of the console's screen shows, trailing blanks cut.
std::wstring Row(HANDLE out, SHORT y) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(out, &info)) return L"<no screen>";
  std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(out, &row[0], static_cast<DWORD>(row.size()), COORD{0, y}, &read);
  row.resize(read);
  while (!row.empty() && row.back() == L' ') row.pop_back();
  return row;
}

// In a console the UTF-8 text shows as its characters, also when a write
// ends in the middle of a character. (Runs where the tests have a console.)
TEST(ConsoleWindowsTest, UTF8TextShowsAsItsCharacters) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleMode(out, &mode) || !GetConsoleScreenBufferInfo(out, &info)) {
    // The run under a terminal says that it has one.
    ASSERT_EQ(std::getenv("VARDELK_TEST_CONSOLE"), nullptr) << "standard output is no console";
    GTEST_SKIP() << "standard output is no console";
  }
  const auto file = reinterpret_cast<HostHandle>(out);
  ASSERT_TRUE(HostWriteAll(file, "\r\n", 2));
  ASSERT_TRUE(GetConsoleScreenBufferInfo(out, &info));
  const SHORT y = info.dwCursorPosition.Y;
  // "плата 基板": the first write ends inside the second character, the
  // second inside the three bytes of 基.
  const std::string text = "\xD0\xBF\xD0\xBB\xD0\xB0\xD1\x82\xD0\xB0 \xE5\x9F\xBA\xE6\x9D\xBF";
  ASSERT_TRUE(HostWriteAll(file, text.data(), 3));
  ASSERT_TRUE(HostWriteAll(file, text.data() + 3, 9));
  ASSERT_TRUE(HostWriteAll(file, text.data() + 12, text.size() - 12));
  const std::wstring shown = Row(out, y);
  ASSERT_TRUE(HostWriteAll(file, "\r\n", 2));
  EXPECT_EQ(shown, L"\u043F\u043B\u0430\u0442\u0430 \u57FA\u677F");
}

}  // namespace
}  // namespace vardelk
