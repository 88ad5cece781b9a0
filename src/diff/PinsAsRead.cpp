#include "diff/PinsAsRead.h"

namespace vardelk {

PinsAsRead::PinsAsRead(const netlist& list)
    : nets_(StoreAllocator<const circuit*>(&store_)),
      pins_(StoreAllocator<const pin*>(&store_)),
      start_(StoreAllocator<std::uint32_t>(&store_)) {
  const auto nets = static_cast<std::size_t>(list.Items.GetCount());
  nets_.reserve(nets);
  start_.reserve(nets + 1);
  std::size_t pins = 0;
  list.Items.ForEach([this, &pins](void* net) {
    nets_.push_back(static_cast<const circuit*>(net));
    pins += static_cast<std::size_t>(nets_.back()->Items.GetCount());
  });
  pins_.reserve(pins);
  start_.push_back(0);
  for (const circuit* net : nets_) {
    net->Items.ForEach([this](void* p) { pins_.push_back(static_cast<const pin*>(p)); });
    start_.push_back(static_cast<std::uint32_t>(pins_.size()));
  }
}

std::vector<std::int16_t> PinsAsRead::Tagged(bool tagged) const {
  std::vector<std::int16_t> nets;
  for (std::size_t i = 0; i < nets_.size(); ++i) {
    if ((nets_[i]->tag != 0) == tagged) nets.push_back(static_cast<std::int16_t>(i));
  }
  return nets;
}

}  // namespace vardelk
