#include "diff/PinsAsRead.h"

namespace vardelk {

PinsAsRead::PinsAsRead(const netlist& list) {
  const std::int16_t nets = list.Items.GetCount();
  start_.reserve(static_cast<std::size_t>(nets) + 1);
  start_.push_back(0);
  list.Items.ForEach([this](void* net) {
    static_cast<const circuit*>(net)->Items.ForEach(
        [this](void* p) { pins_.push_back(static_cast<const pin*>(p)); });
    start_.push_back(pins_.size());
  });
}

}  // namespace vardelk
