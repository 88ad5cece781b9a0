#include "Random.h"

#include <limits>

namespace vardelk::bench {

std::uint64_t Random::Below(std::uint64_t bound) {
  // Draws above the largest multiple of bound are redrawn, so that every
  // residue is equally likely.
  const std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t limit = top - (top % bound + 1) % bound;
  for (;;) {
    const std::uint64_t draw = Next();
    if (draw <= limit) return draw % bound;
  }
}

int Random::Between(int low, int high) {
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
  return static_cast<int>(low + static_cast<std::int64_t>(Below(span)));
}

std::size_t Random::Pick(const int* weights, std::size_t count) {
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < count; ++i) total += static_cast<std::uint64_t>(weights[i]);
  std::uint64_t draw = Below(total);
  for (std::size_t i = 0; i < count; ++i) {
    const auto w = static_cast<std::uint64_t>(weights[i]);
    if (draw < w) return i;
    draw -= w;
  }
  return count - 1;
}

}  // namespace vardelk::bench
