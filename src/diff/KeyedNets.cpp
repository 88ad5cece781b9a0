#include "diff/KeyedNets.h"

#include <algorithm>

namespace vardelk {

KeyedNets::KeyedNets()
    : counts_(StoreAllocator<KeyCount>(&store_)),
      start_(1, 0, StoreAllocator<std::uint32_t>(&store_)) {}

// The pins of each run of nets that follow each other in the netlist lie one
// after the other in `pins`: each run is interned in one pass, in order.
void KeyedNets::Add(const std::vector<std::int16_t>& nets, const PinsAsRead& pins,
                    TextPairKeys& keys) {
  std::size_t total = 0;
  for (const std::int16_t net : nets) total += pins.Count(net);
  counts_.reserve(counts_.size() + total);
  start_.reserve(start_.size() + nets.size());
  std::vector<std::uint32_t> found;
  for (std::size_t first = 0, end = 0; first < nets.size(); first = end) {
    std::size_t count = 0;
    for (end = first; end < nets.size() && nets[end] - nets[first] == static_cast<int>(end - first);
         ++end) {
      count += pins.Count(nets[end]);
    }
    const pin* const* run = pins.Pins(nets[first]);
    found.resize(count);
    keys.InternEach(
        count, [run](std::size_t i) { return std::make_pair(&run[i]->device, &run[i]->namepin); },
        found.data());
    std::uint32_t* at = found.data();
    for (std::size_t k = first; k < end; at += pins.Count(nets[k]), ++k) {
      AddNet(at, pins.Count(nets[k]));
    }
  }
}

void KeyedNets::AddNet(std::uint32_t* keys, std::size_t count) {
  std::sort(keys, keys + count);
  for (std::size_t i = 0; i < count;) {
    std::size_t j = i + 1;
    while (j < count && keys[j] == keys[i]) ++j;
    counts_.push_back(KeyCount{keys[i], static_cast<std::uint32_t>(j - i)});
    i = j;
  }
  start_.push_back(static_cast<std::uint32_t>(counts_.size()));
}

int KeyedNets::Order(std::size_t a, std::size_t b) const {
  const KeyCount* x = Of(a);
  const KeyCount* y = Of(b);
  const std::size_t n = std::min(SizeOf(a), SizeOf(b));
  for (std::size_t i = 0; i < n; ++i) {
    if (x[i].key != y[i].key) return x[i].key < y[i].key ? -1 : 1;
    if (x[i].count != y[i].count) return x[i].count < y[i].count ? -1 : 1;
  }
  if (SizeOf(a) != SizeOf(b)) return SizeOf(a) < SizeOf(b) ? -1 : 1;
  return 0;
}

}  // namespace vardelk
