#include "model/Comparison.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vardelk {

namespace {

// A pin as the matching sorts it: the first eight bytes of its key, the
// device, a zero byte and the namepin, read as a big-endian number. Keys are
// ordered as their pins are (ComparePin) as long as no text holds a zero byte,
// which no reader lets through; a tie of the first eight bytes is settled on
// the texts themselves.
struct PinKey {
  std::uint64_t prefix;
  pin* p;
};

std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 31;
  x *= 0x7fb5d329728ea185ULL;
  x ^= x >> 27;
  x *= 0x81dadef4bc2dd44dULL;
  x ^= x >> 33;
  return x;
}

std::uint64_t HashBytes(std::uint64_t h, const unsigned char* s, std::uint16_t n) {
  std::uint16_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, s + i, 8);
    h = Mix(h ^ word);
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, s + i, static_cast<std::size_t>(n - i));
  return Mix(h ^ tail ^ (std::uint64_t{n} << 56));
}

std::uint16_t KeyLength(const pin* p) {
  return static_cast<std::uint16_t>(p->device.leng + 1 + p->namepin.leng);
}

// The full order of two pins of texts without zero bytes.
int TextOrder(const TString& a, const TString& b) {
  const std::uint16_t n = a.leng < b.leng ? a.leng : b.leng;
  const int c = n == 0 ? 0 : std::memcmp(a.string, b.string, n);
  if (c != 0) return c;
  return static_cast<int>(a.leng) - static_cast<int>(b.leng);
}

bool KeyBefore(const PinKey& a, const PinKey& b) {
  if (a.prefix != b.prefix) return a.prefix < b.prefix;
  const int byDevice = TextOrder(a.p->device, b.p->device);
  if (byDevice != 0) return byDevice < 0;
  return TextOrder(a.p->namepin, b.p->namepin) < 0;
}

bool SameKey(const PinKey& a, const PinKey& b) {
  if (a.prefix != b.prefix) return false;
  const std::uint16_t length = KeyLength(a.p);
  if (length != KeyLength(b.p)) return false;
  if (length <= 8) return true;  // the prefix held the whole key
  return TextOrder(a.p->device, b.p->device) == 0 && TextOrder(a.p->namepin, b.p->namepin) == 0;
}

// The nets of one netlist with their pins sorted aside: the nets themselves
// keep their pin order until the matching decides which of them it sorts.
struct SortedNets {
  std::vector<circuit*> nets;
  std::vector<PinKey> keys;          // the sorted pins of all nets, net after net
  std::vector<std::uint32_t> start;  // where the pins of net i begin; one more at the end
  std::vector<std::uint64_t> hash;   // of the pin multiset of net i
  bool zeroBytes = false;            // some text holds a zero byte

  explicit SortedNets(const netlist& list);
  std::uint32_t Size(std::size_t i) const { return start[i + 1] - start[i]; }
  const PinKey* Keys(std::size_t i) const { return keys.data() + start[i]; }
  void Store(std::size_t i) const;

 private:
  std::uint64_t AddPin(pin* p);
};

std::uint64_t SortedNets::AddPin(pin* p) {
  unsigned char head[8] = {};
  const std::uint16_t d = p->device.leng;
  const std::uint16_t n = p->namepin.leng;
  std::memcpy(head, p->device.string, d < 8 ? d : 8);
  if (d < 7) std::memcpy(head + d + 1, p->namepin.string, n < 7 - d ? n : 7u - d);
  std::uint64_t prefix = 0;
  for (unsigned char byte : head) prefix = (prefix << 8) | byte;
  keys.push_back(PinKey{prefix, p});
  if (std::memchr(p->device.string, 0, d) != nullptr ||
      std::memchr(p->namepin.string, 0, n) != nullptr) {
    zeroBytes = true;
  }
  return Mix(HashBytes(HashBytes(0x9e3779b97f4a7c15ULL, p->device.string, d), p->namepin.string,
                       n));
}

SortedNets::SortedNets(const netlist& list) {
  const std::int16_t count = list.Items.GetCount();
  nets.reserve(static_cast<std::size_t>(count));
  start.reserve(static_cast<std::size_t>(count) + 1);
  hash.reserve(static_cast<std::size_t>(count));
  start.push_back(0);
  for (AList::LObject* node = count > 0 ? list.Items.NodeAt(0) : nullptr; node != nullptr;
       node = node->prev) {
    auto* net = static_cast<circuit*>(node->obj);
    nets.push_back(net);
    const std::int16_t pins = net->Items.GetCount();
    std::uint64_t h = static_cast<std::uint64_t>(pins);
    for (AList::LObject* p = pins > 0 ? net->Items.NodeAt(0) : nullptr; p != nullptr; p = p->prev) {
      h += AddPin(static_cast<pin*>(p->obj));  // a sum: the order of the pins does not count
    }
    const auto from = keys.begin() + start.back();
    if (!std::is_sorted(from, keys.end(), KeyBefore)) std::sort(from, keys.end(), KeyBefore);
    start.push_back(static_cast<std::uint32_t>(keys.size()));
    hash.push_back(Mix(h));
  }
}

void SortedNets::Store(std::size_t i) const {
  const PinKey* key = Keys(i);
  const std::int16_t pins = nets[i]->Items.GetCount();
  for (AList::LObject* p = pins > 0 ? nets[i]->Items.NodeAt(0) : nullptr; p != nullptr;
       p = p->prev) {
    p->obj = (key++)->p;
  }
}

bool SamePins(const SortedNets& a, std::size_t i, const SortedNets& b, std::size_t j) {
  const std::uint32_t n = a.Size(i);
  if (b.Size(j) != n || a.hash[i] != b.hash[j]) return false;
  const PinKey* p = a.Keys(i);
  const PinKey* q = b.Keys(j);
  for (std::uint32_t k = 0; k < n; ++k) {
    if (!SameKey(p[k], q[k])) return false;
  }
  return true;
}

// The unpaired nets of the second netlist, grouped by their pin multiset; each
// group a queue in list order. Groups are found through an open-addressing
// table of their hashes.
class PartnerIndex {
 public:
  explicit PartnerIndex(const SortedNets& b);
  // Takes the first unpaired net of `b` with the pins of net i of `a`; -1 when
  // there is none.
  std::int32_t Take(const SortedNets& a, std::size_t i);

  std::int32_t unpaired = 0;
  // Whether net j of `b` was unpaired when the matching began.
  std::vector<char> candidate;

 private:
  struct Group {
    std::int32_t head;  // the first net still in the queue, -1 when empty
    std::int32_t tail;
    std::int32_t rep;  // a net of the group, to compare against
  };
  // The slot of the group of net i of `from`, or of the empty slot where it
  // would go.
  std::size_t Find(const SortedNets& from, std::size_t i) const;

  const SortedNets& b_;
  std::vector<Group> groups_;
  std::vector<std::int32_t> nextInQueue_;
  std::vector<std::int32_t> slots_;  // group numbers, -1 for an empty slot
  std::size_t mask_;
};

PartnerIndex::PartnerIndex(const SortedNets& b)
    : candidate(b.nets.size(), 0), b_(b), nextInQueue_(b.nets.size(), -1) {
  std::size_t capacity = 16;
  while (capacity < 2 * b.nets.size()) capacity *= 2;
  slots_.assign(capacity, -1);
  mask_ = capacity - 1;
  for (std::size_t j = 0; j < b.nets.size(); ++j) {
    if (b.nets[j]->tag != 0) continue;  // paired before: no candidate
    ++unpaired;
    candidate[j] = 1;
    const auto jj = static_cast<std::int32_t>(j);
    const std::size_t slot = Find(b, j);
    if (slots_[slot] < 0) {
      slots_[slot] = static_cast<std::int32_t>(groups_.size());
      groups_.push_back(Group{jj, jj, jj});
      continue;
    }
    Group& group = groups_[static_cast<std::size_t>(slots_[slot])];
    nextInQueue_[static_cast<std::size_t>(group.tail)] = jj;
    group.tail = jj;
  }
}

std::size_t PartnerIndex::Find(const SortedNets& from, std::size_t i) const {
  for (std::size_t slot = from.hash[i] & mask_;; slot = (slot + 1) & mask_) {
    const std::int32_t g = slots_[slot];
    if (g < 0) return slot;
    const auto rep = static_cast<std::size_t>(groups_[static_cast<std::size_t>(g)].rep);
    if (SamePins(from, i, b_, rep)) return slot;
  }
}

std::int32_t PartnerIndex::Take(const SortedNets& a, std::size_t i) {
  const std::int32_t g = slots_[Find(a, i)];
  if (g < 0) return -1;
  Group& group = groups_[static_cast<std::size_t>(g)];
  const std::int32_t j = group.head;
  if (j < 0) return -1;
  group.head = nextInQueue_[static_cast<std::size_t>(j)];
  --unpaired;
  return j;
}

bool AllTagged(const SortedNets& nets) {
  for (const circuit* net : nets.nets) {
    if (net->tag == 0) return false;
  }
  return true;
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

// First-fit pairing in list order, found by hashing each net's pin multiset.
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
  if (a.zeroBytes || b.zeroBytes) return PairNetsByWalk(*this, obj2);
  PartnerIndex index(b);

  bool fullWalk = false;
  std::int32_t furthestPartner = -1;
  for (std::size_t i = 0; i < a.nets.size(); ++i) {
    circuit* c = a.nets[i];
    c->tag = 0;
    if (index.unpaired == 0) continue;
    a.Store(i);
    const std::int32_t j = index.Take(a, i);
    if (j < 0) {
      fullWalk = true;
      continue;
    }
    c->tag = 1;
    b.nets[static_cast<std::size_t>(j)]->tag = 1;
    furthestPartner = std::max(furthestPartner, j);
  }
  for (std::size_t j = 0; j < b.nets.size(); ++j) {
    const bool reached = b.nets[j]->tag != 0 || fullWalk ||
                         static_cast<std::int32_t>(j) <= furthestPartner;
    if (index.candidate[j] && reached) b.Store(j);
  }
  return AllTagged(a) && AllTagged(b) ? -1 : 0;
}

}  // namespace vardelk
