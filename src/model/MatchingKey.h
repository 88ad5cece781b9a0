#pragma once

#include <cstddef>
#include <cstdint>

#include "model/PinKey.h"

namespace vardelk {

// The secret under which the matching hashes each net's pins to find its
// partners: chosen afresh for each comparison, so that no file can be made to
// put its nets into one slot of the matching's table.
struct MatchingKey {
  std::uint64_t k0 = 0;
  std::uint64_t k1 = 0;
  // For tests: every net gets the same hash, so only the comparison of their
  // pins tells the groups of nets apart.
  bool oneSlot = false;

  bool operator==(const MatchingKey& other) const {
    return k0 == other.k0 && k1 == other.k1 && oneSlot == other.oneSlot;
  }
};

// A key from the host's random source.
MatchingKey FreshMatchingKey();

// The hash under the secret of a multiset of pins, from their keys: the same
// for the same pins in any order.
std::uint64_t MultisetHash(const PinKey* keys, std::size_t count, const MatchingKey& secret);

}  // namespace vardelk
