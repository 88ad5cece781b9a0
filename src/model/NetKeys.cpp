#include "model/NetKeys.h"

#include <algorithm>

namespace vardelk {

namespace {

// The keys of a block: kFirstBlockKeys in the first (384 KiB, in small
// pages, so that a small netlist touches only what it uses), then as many as
// fill most of one of the store's largest chunks (2 MiB, in large pages);
// and always room for twice the net being added.
constexpr std::size_t kFirstBlockKeys = 16384;
constexpr std::size_t kBlockKeys =
    ((std::size_t{2} << 20) - (std::size_t{64} << 10)) / sizeof(PinKey);

}  // namespace

NetKeys::~NetKeys() {
  for (const Block& block : blocks_) Store::Give(block.keys, block.size * sizeof(PinKey));
}

void NetKeys::NewBlock() {
  const auto held = static_cast<std::size_t>(at_ - first_);
  const std::size_t size = std::max(blocks_.empty() ? kFirstBlockKeys : kBlockKeys, 2 * held);
  auto* block = static_cast<PinKey*>(store_.Take(size * sizeof(PinKey)));
  blocks_.push_back(Block{block, size});
  std::copy(first_, at_, block);
  first_ = block;
  at_ = block + held;
  end_ = block + size;
}

void NetKeys::EndNet(circuit* net) {
  SortKeys(first_, at_);
  const auto size = static_cast<std::size_t>(at_ - first_);
  nets.push_back(
      Net{net, first_, static_cast<std::uint32_t>(size), MultisetHash(first_, size, secret)});
}

void NetKeys::MakeFrom(const AList& list, const MatchingKey& key) {
  secret = key;
  nets.clear();
  nets.reserve(static_cast<std::size_t>(list.GetCount()));
  list.ForEach([this](void* item) {
    auto* net = static_cast<circuit*>(item);
    BeginNet();
    net->Items.ForEach([this](void* p) { Add(MakeKey(static_cast<pin*>(p))); });
    EndNet(net);
  });
}

}  // namespace vardelk
