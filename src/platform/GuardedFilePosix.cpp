#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstring>

#include "platform/GuardedFile.h"

namespace vardelk {

namespace {

// The guarded name lives in static storage, so that a signal handler and an
// exit without memory can still remove its file.
char gGuardedPath[PATH_MAX];
volatile std::sig_atomic_t gGuarded = 0;

}  // namespace

bool GuardFile(const char* path) {
  const std::size_t length = std::strlen(path);
  if (length >= sizeof gGuardedPath) return false;
  gGuarded = 0;
  std::memcpy(gGuardedPath, path, length + 1);
  gGuarded = 1;
  return true;
}

void UnguardFile() { gGuarded = 0; }

void RemoveGuardedFile() {
  if (gGuarded == 0) return;
  ::unlink(gGuardedPath);
  gGuarded = 0;
}

}  // namespace vardelk
