#pragma once

#include <cstdint>
#include <string>

namespace vardelk::bench {

// A pair of ALT files of `nets` two-pin nets (at most 32,767), the second the
// first with its nets in reverse order and the pins of each net swapped, so
// that the two compare equal. With `colliding`, the second pin of each net is
// crafted so that every net's hash under the all-zero matching key agrees in
// its low 16 bits: prepared against the public hash, as anyone could if the
// key were not secret, all nets start probing at one slot of the matching's
// table. Without it, the second pins are random texts of the same shape.
struct CollidingPair {
  std::string first;
  std::string second;
};
CollidingPair MakeCollidingPair(int nets, std::uint64_t seed, bool colliding);

}  // namespace vardelk::bench
