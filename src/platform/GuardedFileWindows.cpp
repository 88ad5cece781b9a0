#include <windows.h>

#include "platform/GuardedFile.h"

namespace vardelk {

namespace {

// The guarded name, in UTF-16 as Windows removes it, lives in static storage,
// so that the console's control handler and an exit without memory can still
// remove its file.
wchar_t gGuardedPath[32768];
volatile LONG gGuarded = 0;

}  // namespace

bool GuardFile(const char* path) {
  gGuarded = 0;
  const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, gGuardedPath,
                                        static_cast<int>(sizeof gGuardedPath / sizeof(wchar_t)));
  if (units == 0) return false;
  gGuarded = 1;
  return true;
}

void UnguardFile() { gGuarded = 0; }

void RemoveGuardedFile() {
  if (InterlockedExchange(&gGuarded, 0) == 0) return;
  DeleteFileW(gGuardedPath);
}

}  // namespace vardelk
