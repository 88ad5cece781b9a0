#include <windows.h>

#include "platform/HostDirectory.h"
#include "platform/WideName.h"

namespace vardelk {

// The whole current directory: drive-letter form ("C:\WORK\NETS", "C:\" at a
// root) or a UNC name ("\\server\share\nets"), however deep.
bool HostWorkingDirectory(std::string* dir) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DWORD need = GetCurrentDirectoryW(0, nullptr);
    if (need == 0) return false;
    std::wstring buf(need, L'\0');
    const DWORD got = GetCurrentDirectoryW(need, &buf[0]);
    if (got == 0) return false;
    // The directory may have changed between the two calls.
    if (got >= need) continue;
    *dir = WideToUtf8(buf.data(), got);
    return !dir->empty();
  }
  return false;
}

}  // namespace vardelk
