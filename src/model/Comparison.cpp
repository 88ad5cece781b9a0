#include "model/Comparison.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/HashMix.h"
#include "platform/RandomSource.h"

namespace vardelk {

namespace {

// A pin as the matching sorts it. Its key is the device, a zero byte and the
// namepin, each text taken up to its first zero byte as every comparison of
// texts does; keys order as their pins do (ComparePin). The head of a key is
// its first kKeyBytes bytes, padded with zeros, and then its length (kLongKey
// for a longer key), read as one big-endian number of 128 bits in `high` and
// `low`, so most pins are ordered and told apart without looking at their
// texts again.
struct PinKey {
  std::uint64_t high;
  std::uint64_t low;
  pin* p;
};

constexpr unsigned kHeadBytes = 16;  // high and low
constexpr unsigned kKeyBytes = kHeadBytes - 1;
constexpr unsigned char kLongKey = 255;

std::uint64_t BigEndian(const unsigned char* b) {
  std::uint64_t v;
  std::memcpy(&v, b, 8);
  return __builtin_bswap64(v);
}

// The length of a text up to its first zero byte.
std::size_t TextLength(const TString& t) {
  const unsigned char* s = t.string;
  const std::size_t n = t.leng;
  std::size_t i = 0;
  while (i < n && s[i] != 0) ++i;
  return i;
}

std::uint64_t HashBytes(std::uint64_t h, const unsigned char* s, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, s + i, 8);
    h = Mix(h ^ word);
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, s + i, n - i);
  return Mix(h ^ tail ^ (std::uint64_t{n} << 48));
}

// Copies a text into the key's head from position `at` on, no further than
// its fifteenth byte, and returns the text's length up to its first zero byte.
std::size_t CopyText(const TString& t, unsigned char* head, std::size_t at) {
  const unsigned char* s = t.string;
  const std::size_t n = t.leng;
  const std::size_t room = at < kKeyBytes ? kKeyBytes - at : 0;
  const std::size_t copied = n < room ? n : room;
  std::size_t i = 0;
  for (; i < copied; ++i) {
    if (s[i] == 0) return i;
    head[at + i] = s[i];
  }
  while (i < n && s[i] != 0) ++i;
  return i;
}

// The key of a pin and, through *hash, a hash of the whole key under the
// matching's secret.
PinKey MakeKey(pin* p, const MatchingKey& secret, std::uint64_t* hash) {
  unsigned char head[kHeadBytes] = {};
  const std::size_t d = CopyText(p->device, head, 0);
  // The zero byte between the two texts is already in the head.
  const std::size_t n = CopyText(p->namepin, head, d + 1);
  const std::size_t length = d + 1 + n;
  const bool isLong = length > kKeyBytes;
  head[kKeyBytes] = isLong ? kLongKey : static_cast<unsigned char>(length);
  const PinKey key{BigEndian(head), BigEndian(head + 8), p};
  if (!isLong) {
    *hash = Mix(key.high ^ secret.k0 ^ Mix(key.low ^ secret.k1));
  } else {
    const std::uint64_t seed = 0x9e3779b97f4a7c15ULL ^ secret.k0;
    *hash = HashBytes(HashBytes(seed, p->device.string, d), p->namepin.string, n) ^ secret.k1;
  }
  return key;
}

// The order of two texts up to their first zero bytes.
int TextOrder(const TString& a, const TString& b) {
  const std::size_t la = TextLength(a);
  const std::size_t lb = TextLength(b);
  const std::size_t n = la < lb ? la : lb;
  const int c = n == 0 ? 0 : std::memcmp(a.string, b.string, n);
  if (c != 0) return c;
  return la < lb ? -1 : (la > lb ? 1 : 0);
}

// The order of two pins whose keys agree in their first fifteen bytes and are
// both longer than that.
int LongKeyOrder(const pin* a, const pin* b) {
  const int byDevice = TextOrder(a->device, b->device);
  return byDevice != 0 ? byDevice : TextOrder(a->namepin, b->namepin);
}

bool KeyBefore(const PinKey& a, const PinKey& b) {
  if (a.high != b.high) return a.high < b.high;
  if (a.low != b.low) return a.low < b.low;
  return (a.low & 0xff) == kLongKey && LongKeyOrder(a.p, b.p) < 0;
}

bool SameKey(const PinKey& a, const PinKey& b) {
  if (a.high != b.high || a.low != b.low) return false;
  return (a.low & 0xff) != kLongKey || LongKeyOrder(a.p, b.p) == 0;
}

// The keys of one net's pins in read order, with the hash of the multiset.
template <typename Keys>
std::uint64_t GatherKeys(const circuit& net, const MatchingKey& secret, Keys& keys) {
  std::uint64_t sum = static_cast<std::uint64_t>(net.Items.GetCount());
  net.Items.ForEach([&](void* p) {
    std::uint64_t h;
    keys.push_back(MakeKey(static_cast<pin*>(p), secret, &h));
    sum += h;  // a sum: the order of the pins does not count
  });
  return secret.oneSlot ? 0 : Mix(sum ^ secret.k1);
}

void SortKeys(PinKey* from, PinKey* to) {
  // A lambda, not the function's address, so that the sort inlines the order.
  const auto before = [](const PinKey& a, const PinKey& b) { return KeyBefore(a, b); };
  if (!std::is_sorted(from, to, before)) std::sort(from, to, before);
}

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

// The nets of the second netlist with their pins sorted aside: the nets
// themselves keep their pin order until the matching decides which of them it
// sorts.
struct SortedNets {
  WorkVector<circuit*> nets;
  WorkVector<PinKey> keys;          // the sorted pins of all nets, net after net
  WorkVector<std::uint32_t> start;  // where the pins of net i begin; one more at the end
  WorkVector<std::uint64_t> hash;   // of the pin multiset of net i

  SortedNets(const netlist& list, const MatchingKey& secret, Store& work);
  std::size_t Size(std::size_t i) const { return start[i + 1] - start[i]; }
  const PinKey* Keys(std::size_t i) const { return keys.data() + start[i]; }
};

SortedNets::SortedNets(const netlist& list, const MatchingKey& secret, Store& work)
    : nets(StoreAllocator<circuit*>(&work)),
      keys(StoreAllocator<PinKey>(&work)),
      start(StoreAllocator<std::uint32_t>(&work)),
      hash(StoreAllocator<std::uint64_t>(&work)) {
  const std::int16_t count = list.Items.GetCount();
  nets.reserve(static_cast<std::size_t>(count));
  start.reserve(static_cast<std::size_t>(count) + 1);
  hash.reserve(static_cast<std::size_t>(count));
  std::size_t pins = 0;
  list.Items.ForEach([&](void* net) {
    nets.push_back(static_cast<circuit*>(net));
    pins += static_cast<std::size_t>(nets.back()->Items.GetCount());
  });
  keys.reserve(pins);
  start.push_back(0);
  for (const circuit* net : nets) {
    hash.push_back(GatherKeys(*net, secret, keys));
    SortKeys(keys.data() + start.back(), keys.data() + keys.size());
    start.push_back(static_cast<std::uint32_t>(keys.size()));
  }
}

// One net of the first netlist, its keys sorted.
struct Probe {
  const PinKey* keys;
  std::size_t size;
  std::uint64_t hash;
};

// Where a net of the second netlist stands in the matching.
enum class Candidacy : char {
  kPairedBefore,  // it carried a tag before the matching began: no candidate
  kUnpaired,      // a candidate without partner yet
  kPairedNow,     // a candidate that the matching has paired
};

// The unpaired nets of the second netlist, grouped by their pin multiset; each
// group a queue in list order. The groups live in an open-addressing table:
// a slot holds the group's hash, its queue and a net to compare against, so a
// probe looks at nothing else until the hashes agree.
class PartnerIndex {
 public:
  PartnerIndex(const SortedNets& b, Store& work);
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
  };
  // The slot of the group of `probe`, or the empty slot where it would go.
  std::size_t Find(const Probe& probe) const;

  const SortedNets& b_;
  WorkVector<std::int32_t> nextInQueue_;
  WorkVector<Slot> slots_;
  std::size_t mask_;
};

PartnerIndex::PartnerIndex(const SortedNets& b, Store& work)
    : candidate(b.nets.size(), Candidacy::kPairedBefore, StoreAllocator<Candidacy>(&work)),
      b_(b),
      nextInQueue_(b.nets.size(), -1, StoreAllocator<std::int32_t>(&work)),
      slots_(StoreAllocator<Slot>(&work)) {
  std::size_t capacity = 16;
  while (capacity < 2 * b.nets.size()) capacity *= 2;
  slots_.assign(capacity, Slot{0, -1, -1, -1});
  mask_ = capacity - 1;
  constexpr std::size_t kAhead = 8;
  for (std::size_t j = 0; j < b.nets.size(); ++j) {
    if (j + kAhead < b.nets.size()) PrefetchSlots(b.hash[j + kAhead]);
    if (b.nets[j]->tag != 0) continue;  // paired before: no candidate
    ++unpaired;
    candidate[j] = Candidacy::kUnpaired;
    const auto jj = static_cast<std::int32_t>(j);
    Slot& slot = slots_[Find(Probe{b.Keys(j), b.Size(j), b.hash[j]})];
    if (slot.rep < 0) {
      slot = Slot{b.hash[j], jj, jj, jj};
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
    if (slot.hash != probe.hash) continue;
    const auto rep = static_cast<std::size_t>(slot.rep);
    if (SameKeys(probe.keys, probe.size, b_.Keys(rep), b_.Size(rep))) return at;
  }
}

void PartnerIndex::PrefetchSlots(std::uint64_t hash) const {
  __builtin_prefetch(&slots_[hash & mask_]);
}

void PartnerIndex::PrefetchGroups(std::uint64_t hash) const {
  for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
    const Slot& slot = slots_[at];
    if (slot.rep < 0) return;
    if (slot.hash == hash) __builtin_prefetch(b_.Keys(static_cast<std::size_t>(slot.rep)));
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

// The nets of the first netlist, each with its keys sorted, prepared a few
// nets ahead of the matching so that the lookups of the nets to come are on
// their way from memory while the current one is matched. Preparing changes
// no net.
class Lookahead {
 public:
  Lookahead(const netlist& list, const MatchingKey& secret, const PartnerIndex& index);
  std::size_t size() const { return nets_.size(); }
  circuit* Net(std::size_t i) const { return nets_[i]; }
  // The prepared keys of net i; call for i = 0, 1, 2 ... in turn.
  const Probe& At(std::size_t i);

 private:
  static constexpr std::size_t kDepth = 3;
  void Prepare(std::size_t i);

  const MatchingKey& secret_;
  const PartnerIndex& index_;
  std::vector<circuit*> nets_;
  std::vector<PinKey> keys_[kDepth];
  Probe probes_[kDepth] = {};
};

Lookahead::Lookahead(const netlist& list, const MatchingKey& secret, const PartnerIndex& index)
    : secret_(secret), index_(index) {
  const std::int16_t count = list.Items.GetCount();
  nets_.reserve(static_cast<std::size_t>(count));
  list.Items.ForEach([this](void* net) { nets_.push_back(static_cast<circuit*>(net)); });
  for (std::size_t i = 0; i + 1 < kDepth && i < nets_.size(); ++i) Prepare(i);
}

void Lookahead::Prepare(std::size_t i) {
  std::vector<PinKey>& keys = keys_[i % kDepth];
  keys.clear();
  const std::uint64_t hash = GatherKeys(*nets_[i], secret_, keys);
  SortKeys(keys.data(), keys.data() + keys.size());
  probes_[i % kDepth] = Probe{keys.data(), keys.size(), hash};
  index_.PrefetchSlots(hash);
}

const Probe& Lookahead::At(std::size_t i) {
  if (i + kDepth - 1 < nets_.size()) Prepare(i + kDepth - 1);
  if (i + 1 < nets_.size()) index_.PrefetchGroups(probes_[(i + 1) % kDepth].hash);
  return probes_[i % kDepth];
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
void SortReachedNets(const SortedNets& b, const PartnerIndex& index, bool fullWalk,
                     std::int32_t furthestPartner) {
  for (std::size_t j = 0; j < b.nets.size(); ++j) {
    const Candidacy state = index.candidate[j];
    const bool reached = state == Candidacy::kPairedNow || fullWalk ||
                         static_cast<std::int32_t>(j) <= furthestPartner;
    if (state != Candidacy::kPairedBefore && reached) StoreKeys(*b.nets[j], b.Keys(j));
  }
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
  const SortedNets b(obj2, secret, work);
  PartnerIndex index(b, work);
  work.Trim();

  bool untagged = false;  // some net of this netlist is left without partner
  bool fullWalk = false;  // ... after a walk over the whole of obj2
  std::int32_t furthestPartner = -1;
  Lookahead nets(a, secret, index);
  for (std::size_t i = 0; i < nets.size(); ++i) {
    circuit* c = nets.Net(i);
    c->tag = 0;
    if (index.unpaired == 0) {
      untagged = true;
      continue;
    }
    const Probe& probe = nets.At(i);
    StoreKeys(*c, probe.keys);
    const std::int32_t j = index.Take(probe);
    if (j < 0) {
      untagged = fullWalk = true;
      continue;
    }
    c->tag = 1;
    b.nets[static_cast<std::size_t>(j)]->tag = 1;
    furthestPartner = std::max(furthestPartner, j);
  }
  SortReachedNets(b, index, fullWalk, furthestPartner);
  // Every net of this netlist is tagged when none went without a partner;
  // every net of obj2 when no candidate is left unpaired (the others carried a
  // tag from before).
  return !untagged && index.unpaired == 0 ? -1 : 0;
}

std::uint64_t NetHash(const circuit& net, const MatchingKey& secret) {
  std::vector<PinKey> keys;
  return GatherKeys(net, secret, keys);
}

// When the host has no random source, a key from the clock and from where the
// host placed this run's stack and code.
MatchingKey FreshMatchingKey() {
  unsigned char bytes[16];
  MatchingKey key;
  if (HostRandomBytes(bytes, sizeof bytes)) {
    std::memcpy(&key.k0, bytes, 8);
    std::memcpy(&key.k1, bytes + 8, 8);
    return key;
  }
  const auto ticks =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  key.k0 = Mix(ticks ^ reinterpret_cast<std::uintptr_t>(&key));
  key.k1 = Mix(key.k0 ^ reinterpret_cast<std::uintptr_t>(&FreshMatchingKey));
  return key;
}

std::int16_t netlist::operator==(netlist& obj2) {
  return PairNets(*this, obj2, FreshMatchingKey());
}

}  // namespace vardelk
