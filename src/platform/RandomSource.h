#pragma once

#include <cstddef>

namespace vardelk {

// Fills bytes[0, count) from the host's source of random numbers, the one the
// host offers for keys. False when the host gave fewer bytes than asked; the
// contents of `bytes` are then unspecified.
bool HostRandomBytes(unsigned char* bytes, std::size_t count);

}  // namespace vardelk
