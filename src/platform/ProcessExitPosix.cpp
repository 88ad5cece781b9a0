#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/ProcessExit.h"

namespace vardelk {

namespace {

// The guarded name lives in static storage, so that a signal handler and an
// exit without memory can still remove its file.
char gGuardedPath[PATH_MAX];
volatile std::sig_atomic_t gGuarded = 0;

FlushHook gFlushHook = nullptr;

// Writes the whole text to standard output; gives up on the first failure.
void WriteAll(const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(1, text, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    text += written;
    size -= static_cast<std::size_t>(written);
  }
}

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

void SetFatalFlushHook(FlushHook hook) { gFlushHook = hook; }

void FatalExit(const char* message, std::size_t size) {
  // A hook that ends up here again must not loop.
  const FlushHook hook = gFlushHook;
  gFlushHook = nullptr;
  if (hook != nullptr) hook();
  RemoveGuardedFile();
  WriteAll(message, size);
  std::_Exit(kTroubleStatus);
}

void EndProcess(int status) {
  RemoveGuardedFile();
  std::_Exit(status);
}

}  // namespace vardelk
