#pragma once

#include <cstdint>

namespace vardelk {

// The mixer of the comparison's hashes: shifts and multiplications that spread
// every input bit over the whole word. It is a bijection (the multipliers are
// odd), so the colliding inputs of the benchmarks can undo it.
constexpr int kMixShift1 = 31;
constexpr int kMixShift2 = 27;
constexpr int kMixShift3 = 33;
constexpr std::uint64_t kMixMultiplier1 = 0x7fb5d329728ea185ULL;
constexpr std::uint64_t kMixMultiplier2 = 0x81dadef4bc2dd44dULL;

inline std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> kMixShift1;
  x *= kMixMultiplier1;
  x ^= x >> kMixShift2;
  x *= kMixMultiplier2;
  x ^= x >> kMixShift3;
  return x;
}

}  // namespace vardelk
