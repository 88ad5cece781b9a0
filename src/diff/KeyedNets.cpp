#include "diff/KeyedNets.h"

#include <algorithm>

namespace vardelk {

void KeyedNets::Add(const pin* const* pins, std::size_t count, TextPairKeys& keys) {
  scratch_.clear();
  for (std::size_t i = 0; i < count; ++i) {
    scratch_.push_back(keys.Intern(pins[i]->device, pins[i]->namepin));
  }
  std::sort(scratch_.begin(), scratch_.end());
  for (std::size_t i = 0; i < scratch_.size();) {
    std::size_t j = i + 1;
    while (j < scratch_.size() && scratch_[j] == scratch_[i]) ++j;
    counts_.push_back(KeyCount{scratch_[i], static_cast<std::uint32_t>(j - i)});
    i = j;
  }
  start_.push_back(counts_.size());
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
