#include "model/NetKeys.h"

#include <algorithm>

namespace vardelk {

namespace {

// The keys of a block: 1.5 MB, or room for twice the net being added.
constexpr std::size_t kBlockKeys = 64 * 1024;

}  // namespace

void NetKeys::NewBlock() {
  const auto held = static_cast<std::size_t>(at_ - first_);
  const std::size_t size = std::max(kBlockKeys, 2 * held);
  blocks_.emplace_back(new PinKey[size]);
  PinKey* block = blocks_.back().get();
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

void NetKeys::MakeFrom(const AList& list) {
  nets.reserve(static_cast<std::size_t>(list.GetCount()));
  list.ForEach([this](void* item) {
    auto* net = static_cast<circuit*>(item);
    BeginNet();
    net->Items.ForEach([this](void* p) { Add(MakeKey(static_cast<pin*>(p))); });
    EndNet(net);
  });
}

}  // namespace vardelk
