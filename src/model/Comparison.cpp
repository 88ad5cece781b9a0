#include "model/Comparison.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/PinOrder.h"

namespace vardelk {

namespace {

// The nets of one netlist with their pins sorted aside: the nets themselves
// keep their pin order until the matching decides which of them it sorts.
struct SortedNets {
  std::vector<circuit*> nets;
  std::vector<pin*> pins;            // the sorted pins of all nets, net after net
  std::vector<std::uint32_t> start;  // where the pins of net i begin; one more at the end
  std::vector<std::uint64_t> hash;   // of the sorted pins of net i

  explicit SortedNets(const netlist& list);
  std::uint32_t Size(std::size_t i) const { return start[i + 1] - start[i]; }
  pin* const* Pins(std::size_t i) const { return pins.data() + start[i]; }
};

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

std::uint64_t HashText(std::uint64_t h, const TString& text) {
  std::uint64_t f = 0xcbf29ce484222325ULL ^ text.leng;
  for (std::uint16_t i = 0; i < text.leng; ++i) f = (f ^ text.string[i]) * 0x100000001b3ULL;
  return Mix(h, f);
}

std::uint64_t HashPins(pin* const* pins, std::uint32_t n) {
  std::uint64_t h = n;
  for (std::uint32_t i = 0; i < n; ++i) h = HashText(HashText(h, pins[i]->device), pins[i]->namepin);
  return h;
}

SortedNets::SortedNets(const netlist& list) {
  const std::int16_t n = list.Items.GetCount();
  nets.reserve(static_cast<std::size_t>(n));
  start.reserve(static_cast<std::size_t>(n) + 1);
  hash.reserve(static_cast<std::size_t>(n));
  start.push_back(0);
  for (std::int16_t i = 0; i < n; ++i) {
    circuit* net = list.Net(i);
    nets.push_back(net);
    AppendSortedPins(*net, pins);
    start.push_back(static_cast<std::uint32_t>(pins.size()));
  }
  for (std::size_t i = 0; i < nets.size(); ++i) hash.push_back(HashPins(Pins(i), Size(i)));
}

bool SamePins(const SortedNets& a, std::size_t i, const SortedNets& b, std::size_t j) {
  const std::uint32_t n = a.Size(i);
  if (b.Size(j) != n || a.hash[i] != b.hash[j]) return false;
  pin* const* p = a.Pins(i);
  pin* const* q = b.Pins(j);
  for (std::uint32_t k = 0; k < n; ++k) {
    if ((*p[k] != *q[k]) != 0) return false;
  }
  return true;
}

// The unpaired nets of the second netlist, grouped by their pin multiset; each
// group a queue in list order.
class PartnerIndex {
 public:
  explicit PartnerIndex(const SortedNets& b);
  // Takes the first unpaired net of `b` with the pins of net i of `a`; -1 when
  // there is none.
  std::int32_t Take(const SortedNets& a, std::size_t i);
  std::int32_t unpaired;
  // Whether net j of `b` was unpaired when the matching began.
  std::vector<char> candidate;

 private:
  struct Group {
    std::int32_t head;  // first net still in the queue, -1 when empty
    std::int32_t tail;
    std::int32_t rep;   // a net of the group, to compare against
    std::int32_t nextInBucket;
  };
  std::int32_t FindGroup(const SortedNets& a, std::size_t i) const;

  const SortedNets& b_;
  std::vector<Group> groups_;
  std::vector<std::int32_t> nextInQueue_;
  std::unordered_map<std::uint64_t, std::int32_t> buckets_;
};

PartnerIndex::PartnerIndex(const SortedNets& b)
    : unpaired(0), candidate(b.nets.size(), 0), b_(b), nextInQueue_(b.nets.size(), -1) {
  buckets_.reserve(b.nets.size());
  for (std::size_t j = 0; j < b.nets.size(); ++j) {
    if (b.nets[j]->tag != 0) continue;  // paired before: no candidate
    ++unpaired;
    candidate[j] = 1;
    const auto jj = static_cast<std::int32_t>(j);
    std::int32_t g = FindGroup(b, j);
    if (g < 0) {
      auto found = buckets_.find(b.hash[j]);
      const std::int32_t chain = found == buckets_.end() ? -1 : found->second;
      groups_.push_back(Group{jj, jj, jj, chain});
      buckets_[b.hash[j]] = static_cast<std::int32_t>(groups_.size() - 1);
      continue;
    }
    nextInQueue_[static_cast<std::size_t>(groups_[static_cast<std::size_t>(g)].tail)] = jj;
    groups_[static_cast<std::size_t>(g)].tail = jj;
  }
}

std::int32_t PartnerIndex::FindGroup(const SortedNets& a, std::size_t i) const {
  auto found = buckets_.find(a.hash[i]);
  if (found == buckets_.end()) return -1;
  for (std::int32_t g = found->second; g >= 0;
       g = groups_[static_cast<std::size_t>(g)].nextInBucket) {
    if (SamePins(a, i, b_, static_cast<std::size_t>(groups_[static_cast<std::size_t>(g)].rep))) {
      return g;
    }
  }
  return -1;
}

std::int32_t PartnerIndex::Take(const SortedNets& a, std::size_t i) {
  const std::int32_t g = FindGroup(a, i);
  if (g < 0) return -1;
  Group& group = groups_[static_cast<std::size_t>(g)];
  const std::int32_t j = group.head;
  if (j < 0) return -1;
  group.head = nextInQueue_[static_cast<std::size_t>(j)];
  --unpaired;
  return j;
}

bool AllTagged(const netlist& list) {
  for (std::int16_t i = 0; i < list.Items.GetCount(); ++i) {
    if (list.Net(i)->tag == 0) return false;
  }
  return true;
}

}  // namespace

std::int16_t PairNetsByWalk(netlist& a, netlist& b) {
  const std::int16_t na = a.Items.GetCount();
  const std::int16_t nb = b.Items.GetCount();
  for (std::int16_t i = 0; i < na; ++i) {
    circuit* c = a.Net(i);
    c->tag = 0;
    for (std::int16_t j = 0; j < nb && c->tag == 0; ++j) {
      circuit* d = b.Net(j);
      if (d->tag == 0 && (*c == *d) != 0) {
        d->tag = 1;
        c->tag = 1;
      }
    }
  }
  return AllTagged(a) && AllTagged(b) ? -1 : 0;
}

// First-fit pairing in list order, found by hashing each net's sorted pins.
// The walk it stands for compares a net of this netlist with the unpaired nets
// of obj2 from the first up to its partner, or all of them when it has none,
// and every comparison sorts both nets. So a net of this netlist ends sorted
// when obj2 still had an unpaired net at its turn; a net of obj2 ends sorted
// when it was paired, or when some walk went past it: a walk without partner,
// or one whose partner stands later in the list.
std::int16_t netlist::operator==(netlist& obj2) {
  if (&obj2 == this) return PairNetsByWalk(*this, obj2);
  const SortedNets a(*this);
  const SortedNets b(obj2);
  PartnerIndex index(b);

  std::vector<char> sortA(a.nets.size(), 0);
  bool fullWalk = false;
  std::int32_t furthestPartner = -1;
  for (std::size_t i = 0; i < a.nets.size(); ++i) {
    circuit* c = a.nets[i];
    c->tag = 0;
    if (index.unpaired == 0) continue;
    sortA[i] = 1;
    const std::int32_t j = index.Take(a, i);
    if (j < 0) {
      fullWalk = true;
      continue;
    }
    c->tag = 1;
    b.nets[static_cast<std::size_t>(j)]->tag = 1;
    if (j > furthestPartner) furthestPartner = j;
  }
  for (std::size_t i = 0; i < a.nets.size(); ++i) {
    if (sortA[i]) StorePins(*a.nets[i], a.Pins(i));
  }
  for (std::size_t j = 0; j < b.nets.size(); ++j) {
    const auto jj = static_cast<std::int32_t>(j);
    const bool reached = b.nets[j]->tag != 0 || fullWalk || jj <= furthestPartner;
    if (index.candidate[j] && reached) StorePins(*b.nets[j], b.Pins(j));
  }
  return AllTagged(*this) && AllTagged(obj2) ? -1 : 0;
}

}  // namespace vardelk
