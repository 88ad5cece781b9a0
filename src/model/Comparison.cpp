#include "model/Comparison.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vardelk {

namespace {

// Puts the sorted pins into the nodes of the net, in order.
void StoreKeys(circuit& net, const PinKey* key) {
  net.Items.ForEachSlot([&key](void*& slot) { slot = (key++)->p; });
}

// The working tables of one comparison, in a store of its own.
template <typename T>
using WorkVector = std::vector<T, StoreAllocator<T>>;

bool SameKeys(const PinKey* a, std::size_t na, const PinKey* b, std::size_t nb) {
  if (na != nb) return false;
  for (std::size_t k = 0; k < na; ++k) {
    if (!SameKey(a[k], b[k])) return false;
  }
  return true;
}

// The nets of a netlist with their pins sorted aside, as keys (the nets
// themselves keep their pin order until the matching decides which of them it
// sorts): those the netlist made while adding its nets, or `made`, made here
// from the pins.
const NetKeys& KeysOf(const netlist& list, const MatchingKey& secret, NetKeys& made) {
  if (list.matchingKeys.Cover(list.Items, secret)) return list.matchingKeys;
  made.MakeFrom(list.Items, secret);
  return made;
}

// A net looked up in the matching: its keys, their count and their hash.
using Probe = NetKeys::Net;

// Where a net of the second netlist stands in the matching.
enum class Candidacy : char {
  kPairedBefore,  // it carried a tag before the matching began: no candidate
  kUnpaired,      // a candidate without partner yet
  kPairedNow,     // a candidate that the matching has paired
};

// The unpaired nets of the second netlist, grouped by their pin multiset; each
// group a queue in list order. The groups live in an open-addressing table:
// a slot holds the group's hash and pin count, its queue and a net to compare
// against, so a probe looks at nothing else until both agree.
class PartnerIndex {
 public:
  PartnerIndex(const NetKeys& b, Store& work);
  // Takes the first unpaired net of `b` with the pins of `probe`; -1 when
  // there is none.
  std::int32_t Take(const Probe& probe);
  // Asks the processor for the slots where `hash` may stand.
  void PrefetchSlots(std::uint64_t hash) const;
  // ... and for the pins of the groups found there with that hash.
  void PrefetchGroups(std::uint64_t hash) const;

  std::int32_t unpaired = 0;
  // The candidacy of net j of `b`.
  WorkVector<Candidacy> candidate;

 private:
  struct Slot {
    std::uint64_t hash;
    std::int32_t head;  // the first net still in the queue, -1 when empty
    std::int32_t tail;
    std::int32_t rep;  // the group's first net, -1 for an empty slot
    // The pin count of the group's nets: with the hash, it tells most other
    // nets apart without a look at the group's keys.
    std::uint32_t size;
  };
  // The slot of the group of `probe`, or the empty slot where it would go.
  std::size_t Find(const Probe& probe) const;

  const NetKeys& b_;
  WorkVector<std::int32_t> nextInQueue_;
  WorkVector<Slot> slots_;
  std::size_t mask_;
};

PartnerIndex::PartnerIndex(const NetKeys& b, Store& work)
    : candidate(b.nets.size(), Candidacy::kPairedBefore, StoreAllocator<Candidacy>(&work)),
      b_(b),
      nextInQueue_(b.nets.size(), -1, StoreAllocator<std::int32_t>(&work)),
      slots_(StoreAllocator<Slot>(&work)) {
  std::size_t capacity = 16;
  while (capacity < 2 * b.nets.size()) capacity *= 2;
  slots_.assign(capacity, Slot{0, -1, -1, -1, 0});
  mask_ = capacity - 1;
  constexpr std::size_t kAhead = 8;
  for (std::size_t j = 0; j < b.nets.size(); ++j) {
    if (j + kAhead < b.nets.size()) PrefetchSlots(b.nets[j + kAhead].hash);
    if (b.nets[j].net->tag != 0) continue;  // paired before: no candidate
    ++unpaired;
    candidate[j] = Candidacy::kUnpaired;
    const auto jj = static_cast<std::int32_t>(j);
    Slot& slot = slots_[Find(b.nets[j])];
    if (slot.rep < 0) {
      slot = Slot{b.nets[j].hash, jj, jj, jj, b.nets[j].size};
      continue;
    }
    nextInQueue_[static_cast<std::size_t>(slot.tail)] = jj;
    slot.tail = jj;
  }
}

std::size_t PartnerIndex::Find(const Probe& probe) const {
  for (std::size_t at = probe.hash & mask_;; at = (at + 1) & mask_) {
    const Slot& slot = slots_[at];
    if (slot.rep < 0) return at;
    if (slot.hash != probe.hash || slot.size != probe.size) continue;
    const auto rep = static_cast<std::size_t>(slot.rep);
    if (SameKeys(probe.keys, probe.size, b_.nets[rep].keys, b_.nets[rep].size)) return at;
  }
}

void PartnerIndex::PrefetchSlots(std::uint64_t hash) const {
  __builtin_prefetch(&slots_[hash & mask_]);
}

void PartnerIndex::PrefetchGroups(std::uint64_t hash) const {
  for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
    const Slot& slot = slots_[at];
    if (slot.rep < 0) return;
    if (slot.hash == hash) __builtin_prefetch(b_.nets[static_cast<std::size_t>(slot.rep)].keys);
  }
}

std::int32_t PartnerIndex::Take(const Probe& probe) {
  Slot& slot = slots_[Find(probe)];
  const std::int32_t j = slot.head;
  if (slot.rep < 0 || j < 0) return -1;
  slot.head = nextInQueue_[static_cast<std::size_t>(j)];
  --unpaired;
  candidate[static_cast<std::size_t>(j)] = Candidacy::kPairedNow;
  return j;
}

bool AllTagged(const netlist& list) {
  for (std::int16_t i = 0; i < list.Items.GetCount(); ++i) {
    if (list.Net(i)->tag == 0) return false;
  }
  return true;
}

// Leaves sorted the candidates of `b` that the walk PairNets stands for
// sorts: each one paired, and each one left unpaired that a walk went past
// (all of them after a walk without partner, else those up to the furthest
// partner).
void SortReachedNets(const NetKeys& b, const PartnerIndex& index, bool fullWalk,
                     std::int32_t furthestPartner) {
  for (std::size_t j = 0; j < b.nets.size(); ++j) {
    const Candidacy state = index.candidate[j];
    const bool reached = state == Candidacy::kPairedNow || fullWalk ||
                         static_cast<std::int32_t>(j) <= furthestPartner;
    if (state != Candidacy::kPairedBefore && reached) StoreKeys(*b.nets[j].net, b.nets[j].keys);
  }
}

// What the walks that the matching stands for did.
struct MatchingWalks {
  bool untagged = false;  // some net of the first netlist is left without partner
  bool fullWalk = false;  // ... after a walk over the whole of the second
  std::int32_t furthestPartner = -1;
};

// Pairs each net of `nets` in turn with the first unpaired net of `b` with
// its pins, sorting each one that the walk reaches; sets the tags of both.
// The lookups of the nets to come are on their way from memory while the
// current one is matched.
MatchingWalks MatchEach(const NetKeys& nets, const NetKeys& b, PartnerIndex& index) {
  constexpr std::size_t kSlotsAhead = 8;
  constexpr std::size_t kGroupsAhead = 2;
  MatchingWalks walks;
  const std::size_t count = nets.nets.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Probe& probe = nets.nets[i];
    probe.net->tag = 0;
    if (index.unpaired == 0) {
      walks.untagged = true;
      continue;
    }
    if (i + kSlotsAhead < count) index.PrefetchSlots(nets.nets[i + kSlotsAhead].hash);
    if (i + kGroupsAhead < count) index.PrefetchGroups(nets.nets[i + kGroupsAhead].hash);
    StoreKeys(*probe.net, probe.keys);
    const std::int32_t j = index.Take(probe);
    if (j < 0) {
      walks.untagged = walks.fullWalk = true;
      continue;
    }
    probe.net->tag = 1;
    b.nets[static_cast<std::size_t>(j)].net->tag = 1;
    walks.furthestPartner = std::max(walks.furthestPartner, j);
  }
  return walks;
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

// First-fit pairing in list order, found by hashing each net's pin multiset.
// The walk it stands for compares a net of this netlist with the unpaired nets
// of obj2 from the first up to its partner, or all of them when it has none,
// and every comparison sorts both nets. So a net of this netlist ends sorted
// when obj2 still had an unpaired net at its turn; a net of obj2 ends sorted
// when it was paired, or when some walk went past it: a walk without partner,
// or one whose partner stands later in the list.
std::int16_t PairNets(netlist& a, netlist& obj2, const MatchingKey& secret) {
  if (&obj2 == &a) return PairNetsByWalk(a, obj2);
  Store work;  // the tables of this comparison
  NetKeys madeA;
  NetKeys madeB;
  const NetKeys& nets = KeysOf(a, secret, madeA);
  const NetKeys& b = KeysOf(obj2, secret, madeB);
  PartnerIndex index(b, work);
  work.Trim();

  const MatchingWalks walks = MatchEach(nets, b, index);
  SortReachedNets(b, index, walks.fullWalk, walks.furthestPartner);
  // Every net of this netlist is tagged when none went without a partner;
  // every net of obj2 when no candidate is left unpaired (the others carried a
  // tag from before).
  return !walks.untagged && index.unpaired == 0 ? -1 : 0;
}

std::uint64_t NetHash(const circuit& net, const MatchingKey& secret) {
  std::vector<PinKey> keys;
  net.Items.ForEach([&keys](void* p) { keys.push_back(MakeKey(static_cast<pin*>(p))); });
  return MultisetHash(keys.data(), keys.size(), secret);
}

// Under the secret that both netlists made their keys with, when they did.
std::int16_t netlist::operator==(netlist& obj2) {
  const MatchingKey& secret = matchingKeys.secret;
  const bool madeUnderOne = matchingKeys.madeWhileAdding && obj2.matchingKeys.madeWhileAdding &&
                            obj2.matchingKeys.secret == secret;
  return PairNets(*this, obj2, madeUnderOne ? secret : FreshMatchingKey());
}

}  // namespace vardelk
