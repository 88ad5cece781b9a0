#pragma once

#include <cstdint>

#include "model/Netlist.h"

namespace vardelk {

// The matching of two netlists as a direct walk: each net of `a` in turn is
// compared with the still unpaired nets of `b`, in list order, until it finds
// a partner. Quadratic; netlist::operator== gives the same result, tags and
// pin orders by hashing, and uses this walk only when a netlist is compared
// with itself.
std::int16_t PairNetsByWalk(netlist& a, netlist& b);

// The secret under which the matching hashes each net's pins to find its
// partners: chosen afresh for each comparison, so that no file can be made to
// put its nets into one slot of the matching's table.
struct MatchingKey {
  std::uint64_t k0 = 0;
  std::uint64_t k1 = 0;
  // For tests: every net gets the same hash, so only the comparison of their
  // pins tells the groups of nets apart.
  bool oneSlot = false;
};

// A key from the host's random source.
MatchingKey FreshMatchingKey();

// netlist::operator== under the given key. The key changes nothing in the
// result: the same tags, pin orders and result for every key.
std::int16_t PairNets(netlist& a, netlist& b, const MatchingKey& secret);

// The hash under which the matching places a net.
std::uint64_t NetHash(const circuit& net, const MatchingKey& secret);

}  // namespace vardelk
