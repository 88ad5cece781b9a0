/*
 * Fills the buffer from getrandom, going on after short counts and interrupts, and turns to the
 * device when the call fails otherwise.
 */
#include <sys/random.h>

#include <cerrno>

#include "platform/HostFile.h"
#include "platform/RandomSource.h"

namespace vardelk {

namespace {

// The device, for kernels without the getrandom call.
bool FromDevice(unsigned char* bytes, std::size_t count) {
  const HostHandle device = HostOpenForReading("/dev/urandom");
  if (device == kNoHandle) return false;
  std::size_t got = 0;
  while (got < count) {
    const long n = HostRead(device, bytes + got, count - got);
    // An early end and a failure both leave got below count, which makes the result false.
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  HostClose(device);
  return got == count;
}

}  // namespace

bool HostRandomBytes(unsigned char* bytes, std::size_t count) {
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::getrandom(bytes + got, count - got, 0);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // Starts over at the first byte, replacing what getrandom had already delivered.
      return FromDevice(bytes, count);
    }
  }
  return true;
}

}  // namespace vardelk
