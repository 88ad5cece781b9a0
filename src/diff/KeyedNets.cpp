#include "diff/KeyedNets.h"

#include <algorithm>

namespace vardelk {

KeyedNets::KeyedNets()
    : counts_(StoreAllocator<KeyCount>(&store_)),
      start_(1, 0, StoreAllocator<std::uint32_t>(&store_)) {}

namespace {

// The pins of some nets, one after the other, for TextPairKeys::InternEach.
class PinsOfNets {
 public:
  PinsOfNets(const std::vector<std::int16_t>& nets, const NetKeys& matching)
      : nets_(nets.data()), matching_(matching.nets.data()) {}
  TextPairKeys::HeadedPair Get() const {
    const PinKey& key = matching_[*nets_].keys[at_];
    return {{key.high, key.low}, &key.p->device, &key.p->namepin};
  }
  void Next() {
    if (++at_ < matching_[*nets_].size) return;
    at_ = 0;
    ++nets_;
  }

 private:
  const std::int16_t* nets_;
  const NetKeys::Net* matching_;
  std::uint32_t at_ = 0;
};

}  // namespace

void KeyedNets::Add(const std::vector<std::int16_t>& nets, const NetKeys& matching,
                    TextPairKeys& keys) {
  std::size_t total = 0;
  for (const std::int16_t net : nets) total += matching.nets[static_cast<std::size_t>(net)].size;
  std::vector<std::uint32_t> found(total);
  keys.InternEach(PinsOfNets(nets, matching), total, found.data());
  counts_.reserve(counts_.size() + total);
  start_.reserve(start_.size() + nets.size());
  std::uint32_t* at = found.data();
  for (const std::int16_t net : nets) {
    const std::uint32_t size = matching.nets[static_cast<std::size_t>(net)].size;
    AddNet(at, size);
    at += size;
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
