#include "support/Fatal.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

namespace vardelk {

namespace {

FlushHook gFlushHook = nullptr;

// Writes the whole message to standard output without touching the heap.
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

template <std::size_t N>
[[noreturn]] void Die(const char (&message)[N]) {
  // A hook that ends up here again must not loop.
  const FlushHook hook = gFlushHook;
  gFlushHook = nullptr;
  if (hook != nullptr) hook();
  WriteAll(message, N - 1);
  std::_Exit(kTroubleStatus);
}

}  // namespace

void OutOfMemory() { Die(" error out of memory\n"); }

void StringTooLong() { Die(" error string longer than 65534 characters\n"); }

void SetFatalFlushHook(FlushHook hook) { gFlushHook = hook; }

}  // namespace vardelk
