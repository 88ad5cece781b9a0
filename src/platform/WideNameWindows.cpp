/*
 * Converts names between UTF-8 and UTF-16, first asking Windows for the size needed, then
 * converting into a string of that size. WideFileName builds on Utf8ToWide and sends only long
 * names that lack the prefix through ExtendedForm. No state is kept between calls.
 */
#include <windows.h>

#include <utility>

#include "platform/WideName.h"

namespace vardelk {

namespace {

// Past this length a name needs the "\\?\" form (directories stop at 248).
constexpr std::size_t kClassicLimit = 248;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The "\\?\" form of a path's full name, which Windows takes as it stands:
// every "/" a "\", no "." or ".." left, a UNC name as "\\?\UNC\server\share".
bool ExtendedForm(const std::wstring& path, std::wstring* extended) {
  // Without a buffer the count includes the terminating null; on success the second call's does
  // not: "C:\a" gives need 5, then got 4.
  const DWORD need = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (need == 0) return false;
  std::wstring full(need, L'\0');
  const DWORD got = GetFullPathNameW(path.c_str(), need, &full[0], nullptr);
  if (got == 0 || got >= need) return false;
  full.resize(got);
  if (full.size() >= 2 && IsSeparator(full[0]) && IsSeparator(full[1])) {
    *extended = L"\\\\?\\UNC\\" + full.substr(2);
  } else {
    *extended = L"\\\\?\\" + full;
  }
  return true;
}

}  // namespace

bool Utf8ToWide(const char* text, std::wstring* wide) {
  const int need = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
  if (need <= 0) return false;
  wide->assign(static_cast<std::size_t>(need), L'\0');
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, &(*wide)[0], need) != need)
    return false;
  // The length -1 made need count the terminating null, dropped here: "ab" needs 3 and keeps 2.
  wide->resize(static_cast<std::size_t>(need - 1));
  return true;
}

std::string WideToUtf8(const wchar_t* text, std::size_t size) {
  // The conversion call rejects a zero length, so empty input ends here.
  if (size == 0) return std::string();
  const int length = static_cast<int>(size);
  const int need = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (need <= 0) return std::string();
  std::string out(static_cast<std::size_t>(need), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], need, nullptr, nullptr);
  return out;
}

bool WideFileName(const char* path, std::wstring* wide) {
  if (!Utf8ToWide(path, wide)) return false;
  if (wide->size() < kClassicLimit || wide->compare(0, 4, L"\\\\?\\") == 0) return true;
  std::wstring extended;
  // If no full name can be had, the plain one stays: false means only invalid UTF-8.
  if (ExtendedForm(*wide, &extended)) *wide = std::move(extended);
  return true;
}

}  // namespace vardelk
