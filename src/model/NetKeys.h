#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/Circuit.h"
#include "model/MatchingKey.h"
#include "model/PinKey.h"
#include "support/AList.h"
#include "support/Store.h"

namespace vardelk {

// The keys by which the comparison matches the nets of a netlist: the keys of
// each net's pins, sorted, net by net in list order, and the hash of each
// net's pins under `secret`. A netlist makes them as it adds each net when
// madeWhileAdding is set before its first net (the tool sets it, and the
// secret, for a comparison), while the pins' bytes are at hand; the
// comparison makes them from the pins of a netlist that has none, or none
// under its secret. The keys stand for the nets as they were added: a caller
// that reorders the list of nets or changes their pins afterwards clears
// `nets`, and the comparison then makes them from the pins.
//
// The keys lie in blocks of a store of their own (large pages where the host
// has them), each net's keys together in one of them: a block that fills up
// while a net is added takes that net's keys on to the next, so no key is
// copied twice and no block is ever grown.
class NetKeys {
 public:
  struct Net {
    circuit* net;
    const PinKey* keys;
    std::uint32_t size;
    std::uint64_t hash;
  };

  bool madeWhileAdding = false;
  MatchingKey secret;
  std::vector<Net> nets;

  NetKeys() = default;
  ~NetKeys();
  NetKeys(const NetKeys&) = delete;
  NetKeys& operator=(const NetKeys&) = delete;

  // The keys of a net are added between BeginNet and EndNet or DropNet.
  void BeginNet() { first_ = at_; }
  void Add(const PinKey& key) {
    if (at_ == end_) NewBlock();
    *at_++ = key;
  }
  // The keys since BeginNet are those of `net`, added to the list: sorted,
  // and the net recorded with its hash.
  void EndNet(circuit* net);
  // ... or of a net that was not added: they go.
  void DropNet() { at_ = first_; }

  // From now on the keys of each net added are made as it is added, under
  // `key` (see madeWhileAdding).
  void MakeWhileAdding(const MatchingKey& key) {
    secret = key;
    madeWhileAdding = true;
  }
  // Whether they are the keys of every net of `list`, under `key`.
  bool Cover(const AList& list, const MatchingKey& key) const {
    return nets.size() == static_cast<std::size_t>(list.GetCount()) && secret == key;
  }
  // The keys of every net of `list`, made afresh from their pins under `key`.
  void MakeFrom(const AList& list, const MatchingKey& key);

 private:
  void NewBlock();

  struct Block {
    PinKey* keys;
    std::size_t size;
  };

  Store store_;
  std::vector<Block> blocks_;
  PinKey* first_ = nullptr;
  PinKey* at_ = nullptr;
  PinKey* end_ = nullptr;
};

}  // namespace vardelk
