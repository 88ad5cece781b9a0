/*
 * Orders a net's pins in a caller's vector and writes an order back by overwriting the list's
 * pointers.
 */
#include "model/PinOrder.h"

#include <algorithm>

namespace vardelk {

namespace {

// Despite its name, != yields a signed order, negative when a comes first.
bool PinBefore(const pin* a, const pin* b) { return (*a != *b) < 0; }

}  // namespace

void AppendSortedPins(const circuit& net, std::vector<pin*>& out) {
  // Pins already in out keep their places; only the appended tail is sorted.
  const std::size_t start = out.size();
  net.Items.ForEach([&out](void* p) { out.push_back(static_cast<pin*>(p)); });
  const auto begin = out.begin() + static_cast<std::ptrdiff_t>(start);
  if (!std::is_sorted(begin, out.end(), PinBefore)) std::sort(begin, out.end(), PinBefore);
}

void StorePins(circuit& net, pin* const* pins) {
  net.Items.ForEachSlot([&pins](void*& slot) { slot = *pins++; });
}

}  // namespace vardelk
