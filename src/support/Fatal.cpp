/*
 * Ends the run with a fixed message, its length being the array size less the closing zero.
 */
#include "support/Fatal.h"

#include <cstddef>

namespace vardelk {

namespace {

template <std::size_t N>
[[noreturn]] void Die(const char (&message)[N]) {
  FatalExit(message, N - 1);
}

}  // namespace

void OutOfMemory() { Die(" error out of memory\n"); }

void StringTooLong() { Die(" error string longer than 65534 characters\n"); }

}  // namespace vardelk
