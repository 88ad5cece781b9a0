#include "model/PinOrder.h"

#include <algorithm>

namespace vardelk {

namespace {

bool PinBefore(const pin* a, const pin* b) { return (*a != *b) < 0; }

}  // namespace

void AppendSortedPins(const circuit& net, std::vector<pin*>& out) {
  const std::int16_t n = net.Items.GetCount();
  const std::size_t start = out.size();
  for (AList::LObject* node = n > 0 ? net.Items.NodeAt(0) : nullptr; node != nullptr;
       node = node->prev) {
    out.push_back(static_cast<pin*>(node->obj));
  }
  const auto begin = out.begin() + static_cast<std::ptrdiff_t>(start);
  if (!std::is_sorted(begin, out.end(), PinBefore)) std::sort(begin, out.end(), PinBefore);
}

void StorePins(circuit& net, pin* const* pins) {
  const std::int16_t n = net.Items.GetCount();
  std::int16_t i = 0;
  for (AList::LObject* node = n > 0 ? net.Items.NodeAt(0) : nullptr; node != nullptr;
       node = node->prev) {
    node->obj = pins[i++];
  }
}

}  // namespace vardelk
