#pragma once

#include <cstddef>
#include <string>

namespace vardelk {

// UTF-8, as the tool holds every text, and UTF-16, as Windows takes names.

// False when `text` is not valid UTF-8.
bool Utf8ToWide(const char* text, std::wstring* wide);
// Unpaired surrogates become U+FFFD.
std::string WideToUtf8(const wchar_t* text, std::size_t size);

// A file name (UTF-8) as Windows opens it: UTF-16, and a full path too long
// for the classic limit of 260 characters in its "\\?\" form.
bool WideFileName(const char* path, std::wstring* wide);

}  // namespace vardelk
