#include "model/Circuit.h"

#include <algorithm>
#include <vector>

namespace vardelk {

namespace {

bool PinBefore(const pin* a, const pin* b) { return (*a != *b) < 0; }

// Appends the pins of `net` to `out` in the order of ComparePin. A sorted net
// is recognised in one pass; otherwise the sort takes O(p log p).
void AppendSortedPins(const circuit& net, std::vector<pin*>& out) {
  const std::size_t start = out.size();
  net.Items.ForEach([&out](void* p) { out.push_back(static_cast<pin*>(p)); });
  const auto begin = out.begin() + static_cast<std::ptrdiff_t>(start);
  if (!std::is_sorted(begin, out.end(), PinBefore)) std::sort(begin, out.end(), PinBefore);
}

// Puts `pins` (as many as the net holds) into the nodes of the net, in order.
void StorePins(circuit& net, pin* const* pins) {
  net.Items.ForEachSlot([&pins](void*& slot) { slot = *pins++; });
}

}  // namespace

circuit::circuit() : tag(0) {}

circuit::circuit(Store* from) : tag(0) { Items.UseStore(from); }

circuit::~circuit() {
  const bool stored = Items.NodeStore() != nullptr;
  Items.ForEach([stored](void* obj) {
    auto* p = static_cast<pin*>(obj);
    // Pins carved from a store did not come from new, so delete would be invalid on them.
    if (stored) {
      Store::Destroy(p);
    } else {
      delete p;
    }
  });
}

void circuit::SortPins() {
  std::vector<pin*> sorted;
  sorted.reserve(static_cast<std::size_t>(Items.GetCount()));
  AppendSortedPins(*this, sorted);
  StorePins(*this, sorted.data());
}

std::int16_t circuit::operator==(circuit& obj2) {
  const std::int16_t n = Items.GetCount();
  SortPins();
  obj2.SortPins();
  // Tested only after both sorts, so nets of unequal size end up sorted too.
  if (obj2.Items.GetCount() != n) return 0;
  for (std::int16_t i = 0; i < n; ++i) {
    if ((*Pin(i) != *obj2.Pin(i)) != 0) return 0;
  }
  return -1;
}

std::int16_t circuit::operator!=(circuit& obj2) {
  const std::int16_t n = Items.GetCount();
  SortPins();
  obj2.SortPins();
  // With 2 pins here and 3 in obj2 the result is -1: this net comes first.
  if (obj2.Items.GetCount() > n) return -1;
  if (obj2.Items.GetCount() < n) return 1;
  for (std::int16_t i = 0; i < n; ++i) {
    const std::int16_t order = *Pin(i) != *obj2.Pin(i);
    if (order != 0) return order;
  }
  return 0;
}

int CompareCirc(const void* circ1, const void* circ2) {
  // The order of nets sorts both pin lists, so the callback changes the nets it
  // is given, as the operator does.
  auto* a = const_cast<circuit*>(static_cast<const circuit*>(circ1));
  auto* b = const_cast<circuit*>(static_cast<const circuit*>(circ2));
  return *a != *b;
}

}  // namespace vardelk
