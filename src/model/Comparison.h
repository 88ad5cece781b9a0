#pragma once

#include <cstdint>

#include "model/MatchingKey.h"
#include "model/Netlist.h"

namespace vardelk {

// The matching of two netlists as a direct walk: each net of `a` in turn is
// compared with the still unpaired nets of `b`, in list order, until it finds
// a partner. Quadratic; netlist::operator== gives the same result, tags and
// pin orders by hashing, and uses this walk only when a netlist is compared
// with itself.
std::int16_t PairNetsByWalk(netlist& a, netlist& b);

// netlist::operator== under the given key. The key changes nothing in the
// result: the same tags, pin orders and result for every key.
std::int16_t PairNets(netlist& a, netlist& b, const MatchingKey& secret);

// The hash under which the matching places a net.
std::uint64_t NetHash(const circuit& net, const MatchingKey& secret);

}  // namespace vardelk
