// The comparison of two netlists checked against a model of its first-fit
// pairing built from value copies, against the direct walk, and against
// itself with the nets and pins in reverse order.

#include <algorithm>
#include <initializer_list>
#include <map>
#include <vector>

#include "fuzz/Properties.h"
#include "model/Comparison.h"

namespace vardelk::fuzz {

namespace {

using PinKey = std::vector<PinText>;

PinKey SortedPins(const NetText& net) {
  PinKey pins = net.pins;
  std::sort(pins.begin(), pins.end());
  return pins;
}

// The result of a == b and the state it leaves both netlists in, from their
// state before: each net of a, in list order, takes the first still unpaired
// net of b with the same pin multiset. A net's pins end sorted when the walk
// of the direct comparison would have compared it: a net of a when b still
// had an unpaired net at its turn; a net of b when some turn reached it while
// it was unpaired, that is a turn that found no partner or one at or behind
// it.
struct Pairing {
  std::int16_t result;
  Snapshot a;
  Snapshot b;
};

Pairing ModelPairing(const Snapshot& before_a, const Snapshot& before_b) {
  Pairing p{-1, before_a, before_b};
  std::map<PinKey, std::vector<std::size_t>> unpaired;  // nets of b, in list order
  for (std::size_t j = p.b.nets.size(); j-- > 0;) unpaired[SortedPins(p.b.nets[j])].push_back(j);
  std::size_t left = p.b.nets.size();
  std::vector<char> reached(p.b.nets.size(), 0);
  bool fullWalk = false;
  std::size_t furthest = 0;
  bool anyPartner = false;
  for (NetText& c : p.a.nets) {
    c.tag = 0;
    if (left == 0) continue;
    const PinKey key = SortedPins(c);
    c.pins = key;
    auto found = unpaired.find(key);
    if (found == unpaired.end() || found->second.empty()) {
      fullWalk = true;
      continue;
    }
    const std::size_t j = found->second.back();
    found->second.pop_back();
    --left;
    c.tag = 1;
    p.b.nets[j].tag = 1;
    reached[j] = 1;
    furthest = anyPartner ? std::max(furthest, j) : j;
    anyPartner = true;
  }
  for (std::size_t j = 0; j < p.b.nets.size(); ++j) {
    NetText& d = p.b.nets[j];
    if (d.tag == 0 && (fullWalk || (anyPartner && j <= furthest))) reached[j] = 1;
    if (reached[j]) d.pins = SortedPins(d);
    if (d.tag == 0) p.result = 0;
  }
  for (const NetText& c : p.a.nets) {
    if (c.tag == 0) p.result = 0;
  }
  return p;
}

bool SameState(const Snapshot& x, const Snapshot& y) {
  if (x.nets.size() != y.nets.size() || x.entries.size() != y.entries.size()) return false;
  for (std::size_t i = 0; i < x.nets.size(); ++i) {
    const NetText& m = x.nets[i];
    const NetText& n = y.nets[i];
    if (m.name != n.name || m.tag != n.tag || !(m.pins == n.pins)) return false;
  }
  for (std::size_t i = 0; i < x.entries.size(); ++i) {
    if (x.entries[i].comp != y.entries[i].comp || x.entries[i].name != y.entries[i].name) {
      return false;
    }
  }
  return true;
}

std::string Both(const Snapshot& a, const Snapshot& b) {
  return "first:\n" + Describe(a) + "second:\n" + Describe(b);
}

void RequireState(const netlist& list, const Snapshot& expected, const char* property) {
  const Snapshot got = TakeSnapshot(list);
  if (!SameState(got, expected)) {
    Fail(property, "expected:\n" + Describe(expected) + "got:\n" + Describe(got));
  }
}

// a == b on two netlists not compared before, checked against the model.
std::int16_t CompareChecked(netlist& a, netlist& b) {
  const Snapshot before_a = TakeSnapshot(a);
  const Snapshot before_b = TakeSnapshot(b);
  const Pairing expected = ModelPairing(before_a, before_b);
  const std::int16_t result = a == b;
  if (result != expected.result) {
    Fail("the comparison is equal exactly when the pin multisets pair off",
         "result " + std::to_string(result) + "\n" + Both(before_a, before_b));
  }
  RequireState(a, expected.a, "the comparison leaves the first netlist's tags and pins as paired");
  RequireState(b, expected.b, "the comparison leaves the second netlist's tags and pins as paired");
  return result;
}

// Takes the elements off the end and appends them again: each step works at
// the newest node, so the whole turn is linear.
void Reverse(AList& list) {
  std::vector<void*> taken;
  while (list.GetCount() > 0)
    taken.push_back(list.Remove(static_cast<std::int16_t>(list.GetCount() - 1)));
  for (void* element : taken) list.Add(element);
}

void ReverseNetsAndPins(netlist& list) {
  Reverse(list.Items);
  for (std::int16_t i = 0; i < list.Items.GetCount(); ++i) Reverse(list.Net(i)->Items);
}

std::size_t CountTagged(const netlist& list) {
  std::size_t tagged = 0;
  for (std::int16_t i = 0; i < list.Items.GetCount(); ++i) tagged += list.Net(i)->tag == 1;
  return tagged;
}

bool AllTagged(const netlist& list) {
  return CountTagged(list) == static_cast<std::size_t>(list.Items.GetCount());
}

std::size_t PinCount(const netlist& list) {
  std::size_t pins = 0;
  for (std::int16_t i = 0; i < list.Items.GetCount(); ++i) pins += list.Net(i)->Items.GetCount();
  return pins;
}

// The direct walk compares every net of one netlist with the unpaired nets
// of the other: kept to inputs where that stays quick.
bool WalkIsQuick(const netlist& a, const netlist& b) {
  const std::size_t na = a.Items.GetCount();
  const std::size_t nb = b.Items.GetCount();
  return na * nb <= 40000 && na * PinCount(b) + nb * PinCount(a) <= 4000000;
}

void Read(netlist& list, NetlistFormat format, const std::string& bytes, bool reversed) {
  ReadText(list, format, bytes);
  if (reversed) ReverseNetsAndPins(list);
}

}  // namespace

void CheckSecondReading(NetlistFormat format, const std::string& bytes) {
  for (int order = 0; order < 3; ++order) {
    netlist a;
    netlist b;
    Read(a, format, bytes, order == 1);
    Read(b, format, bytes, order == 2);
    const std::int16_t result = CompareChecked(a, b);
    Require(result == -1 && AllTagged(a) && AllTagged(b),
            order == 0 ? "a netlist equals a second reading of the same file, every net tagged 1"
                       : "equality does not depend on the order of the nets and pins");
  }
  netlist self;
  ReadText(self, format, bytes);
  if (WalkIsQuick(self, self)) {
    Require((self == self) == -1 && AllTagged(self), "a netlist compared with itself is equal");
  }
}

void CheckComparison(const std::string& first, const std::string& second) {
  // The first pair makes its keys while it is read, as the tool has it do.
  netlist a;
  netlist b;
  const MatchingKey secret = FreshMatchingKey();
  for (netlist* list : {&a, &b}) {
    list->matchingKeys.MakeWhileAdding(secret);
  }
  ReadText(a, NetlistFormat::kAlt, first);
  ReadText(b, NetlistFormat::kAlt, second);
  CheckInvariants(a);
  CheckInvariants(b);
  const std::int16_t result = CompareChecked(a, b);
  const std::size_t taggedA = CountTagged(a);
  const std::size_t taggedB = CountTagged(b);
  Require(taggedA == taggedB, "both sides pair the same number of nets");

  netlist walkA;
  netlist walkB;
  ReadText(walkA, NetlistFormat::kAlt, first);
  ReadText(walkB, NetlistFormat::kAlt, second);
  if (WalkIsQuick(walkA, walkB)) {
    Require(PairNetsByWalk(walkA, walkB) == result, "the walk gives the comparison's result");
    RequireState(walkA, TakeSnapshot(a), "the walk leaves the first netlist as the comparison");
    RequireState(walkB, TakeSnapshot(b), "the walk leaves the second netlist as the comparison");
  }

  for (int order = 1; order < 4; ++order) {
    netlist x;
    netlist y;
    Read(x, NetlistFormat::kAlt, first, order == 1);
    Read(y, NetlistFormat::kAlt, second, order == 2);
    const bool swapped = order == 3;
    const std::int16_t other = swapped ? CompareChecked(y, x) : CompareChecked(x, y);
    Require(other == result && CountTagged(x) == taggedA && CountTagged(y) == taggedB,
            swapped ? "the comparison is symmetric"
                    : "the comparison does not depend on the order of the nets and pins");
  }
}

}  // namespace vardelk::fuzz
