#include <windows.h>

#include <string>

#include "platform/SameFile.h"
#include "platform/WideName.h"

namespace vardelk {

namespace {

// The identity of an existing file: false when it cannot be opened.
bool Identify(const char* path, BY_HANDLE_FILE_INFORMATION* info) {
  std::wstring name;
  if (!WideFileName(path, &name)) return false;
  const HANDLE h =
      CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = GetFileInformationByHandle(h, info) != 0;
  CloseHandle(h);
  return ok;
}

}  // namespace

// By volume serial number and file index, so two spellings of one name
// (letter case, "." and "..", "/" for "\", a short 8.3 name, trailing dots)
// and two hard links are one file.
bool SameExistingFile(const char* path1, const char* path2) {
  BY_HANDLE_FILE_INFORMATION a;
  BY_HANDLE_FILE_INFORMATION b;
  if (!Identify(path1, &a) || !Identify(path2, &b)) return false;
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace vardelk
