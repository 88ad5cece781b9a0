#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "diff/TextPairKeys.h"
#include "model/Pin.h"

namespace vardelk {

// A distinct pin of a net, by its key, and how often the net lists it.
struct KeyCount {
  std::uint32_t key;
  std::uint32_t count;
};

// The pins of some nets as keys: for each net, each of its distinct pins
// once, in the order of their keys, with how often the net lists it. Two nets
// have the same pins (as multisets) exactly when their lists are equal.
class KeyedNets {
 public:
  KeyedNets() : start_{0} {}

  // Appends the net of the pins pins[0, count), each interned in `keys`.
  void Add(const pin* const* pins, std::size_t count, TextPairKeys& keys);
  std::size_t Nets() const { return start_.size() - 1; }
  const KeyCount* Of(std::size_t net) const { return counts_.data() + start_[net]; }
  std::size_t SizeOf(std::size_t net) const { return start_[net + 1] - start_[net]; }
  // The order of the lists of two nets, for sorting nets by their pins.
  int Order(std::size_t a, std::size_t b) const;

 private:
  std::vector<KeyCount> counts_;
  std::vector<std::size_t> start_;  // where the list of net i begins; one more at the end
  std::vector<std::uint32_t> scratch_;
};

}  // namespace vardelk
