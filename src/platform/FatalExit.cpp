#include "platform/FatalExit.h"

#include <cstdlib>

#include "platform/GuardedFile.h"
#include "platform/HostFile.h"

namespace vardelk {

namespace {

FlushHook gFlushHook = nullptr;
bool gToStandardError = false;

// Writes a short message with the console's line ends, without the heap.
void WriteMessage(const char* message, std::size_t size) {
  char buf[256];
  std::size_t used = 0;
  for (std::size_t i = 0; i < size && used + 2 <= sizeof buf; ++i) {
    if (message[i] == '\n' && HostConsoleCrLf()) buf[used++] = '\r';
    buf[used++] = message[i];
  }
  HostWriteAll(gToStandardError ? HostStandardError() : HostStandardOutput(), buf, used);
}

}  // namespace

void SetFatalFlushHook(FlushHook hook) { gFlushHook = hook; }

void SendFatalMessagesToStandardError() { gToStandardError = true; }

void FatalExit(const char* message, std::size_t size) {
  // A hook that ends up here again must not loop.
  const FlushHook hook = gFlushHook;
  gFlushHook = nullptr;
  if (hook != nullptr) hook();
  RemoveGuardedFile();
  WriteMessage(message, size);
  std::_Exit(kTroubleStatus);
}

}  // namespace vardelk
