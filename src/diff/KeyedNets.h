#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "diff/TextPairKeys.h"
#include "model/NetKeys.h"
#include "support/Store.h"

namespace vardelk {

// A distinct pin of a net, by its key (TextPairKeys), and how often the net
// lists it.
struct KeyCount {
  std::uint32_t key;
  std::uint32_t count;
};

// The pins of some nets as keys: for each net, each of its distinct pins
// once, in the order of their keys, with how often the net lists it. Two nets
// have the same pins (as multisets) exactly when their lists are equal.
class KeyedNets {
 public:
  KeyedNets();
  KeyedNets(const KeyedNets&) = delete;
  KeyedNets& operator=(const KeyedNets&) = delete;

  // Appends the nets `nets` (positions in a netlist) whose pins the
  // comparison's keys `matching` hold (NetKeys, which has a net for each
  // position), in order, their pins interned in `keys` by the heads of the
  // comparison's keys.
  void Add(const std::vector<std::int16_t>& nets, const NetKeys& matching, TextPairKeys& keys);
  std::size_t Nets() const { return start_.size() - 1; }
  const KeyCount* Of(std::size_t net) const { return counts_.data() + start_[net]; }
  std::size_t SizeOf(std::size_t net) const { return start_[net + 1] - start_[net]; }
  // The order of the lists of two nets, for sorting nets by their pins.
  int Order(std::size_t a, std::size_t b) const;

 private:
  // Appends one net of the keys keys[0, count), which it sorts.
  void AddNet(std::uint32_t* keys, std::size_t count);

  Store store_;
  std::vector<KeyCount, StoreAllocator<KeyCount>> counts_;
  // Where the list of net i begins; one more at the end.
  // (32 bits: a netlist holds fewer than 2^32 pins).
  std::vector<std::uint32_t, StoreAllocator<std::uint32_t>> start_;
};

}  // namespace vardelk
