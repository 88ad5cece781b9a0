#pragma once

#include <vector>

#include "model/Circuit.h"
#include "model/Pin.h"

namespace vardelk {

// Appends the pins of `net` to `out` in the order of ComparePin. A sorted net
// is recognised in one pass; otherwise the sort takes O(p log p).
void AppendSortedPins(const circuit& net, std::vector<pin*>& out);

// Puts `pins` (as many as the net holds) into the nodes of the net, in order.
void StorePins(circuit& net, pin* const* pins);

}  // namespace vardelk
