/*
 * Fills the buffer piece by piece from the system's preferred generator, as BCryptGenRandom takes
 * a 32-bit length.
 */
#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>

#include "platform/RandomSource.h"

namespace vardelk {

bool HostRandomBytes(unsigned char* bytes, std::size_t count) {
  while (count > 0) {
    // A count of 0x10000001 takes two rounds: 0x10000000 bytes, then 1.
    const ULONG part = count > 0x10000000 ? 0x10000000 : static_cast<ULONG>(count);
    const NTSTATUS status = BCryptGenRandom(nullptr, bytes, part, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (status < 0) return false;
    bytes += part;
    count -= part;
  }
  return true;
}

}  // namespace vardelk
