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

}  // namespace vardelk
