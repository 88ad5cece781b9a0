#include "diff/PartDifferences.h"

#include "diff/TextPairKeys.h"

namespace vardelk {

namespace {

// The empty text that stands for the value when entries go by reference alone.
const TString kAnyValue;

// Items numbered from 0, each with a key, in queues by key in the order of
// their numbers; an item leaves its queue when taken.
class KeyQueues {
 public:
  // Items 0 to keys.size() - 1 with their keys; those with kNone in no queue.
  KeyQueues(const std::vector<std::uint32_t>& keys, std::uint32_t keyCount);
  // The first item with `key` still in its queue, taken from it; -1 for none.
  std::int32_t Take(std::uint32_t key);

 private:
  std::vector<std::uint32_t> next_;  // the next item of the same queue; kNone at its end
  std::vector<std::uint32_t> head_;  // the first item of each queue
};

KeyQueues::KeyQueues(const std::vector<std::uint32_t>& keys, std::uint32_t keyCount)
    : next_(keys.size(), TextPairKeys::kNone), head_(keyCount, TextPairKeys::kNone) {
  std::vector<std::uint32_t> tail(keyCount, TextPairKeys::kNone);
  for (std::uint32_t item = 0; item < keys.size(); ++item) {
    const std::uint32_t key = keys[item];
    if (key == TextPairKeys::kNone) continue;
    if (tail[key] == TextPairKeys::kNone) {
      head_[key] = item;
    } else {
      next_[tail[key]] = item;
    }
    tail[key] = item;
  }
}

std::int32_t KeyQueues::Take(std::uint32_t key) {
  if (key == TextPairKeys::kNone || head_[key] == TextPairKeys::kNone) return -1;
  const std::uint32_t item = head_[key];
  head_[key] = next_[item];
  return static_cast<std::int32_t>(item);
}

const CompName& EntryOf(const netlist& list, std::int16_t i) { return *list.Entry(i); }

// The keys of the entries `entries` of `list` in `keys`, by reference and
// value, or by reference alone; interned, or only looked up (kNone when new).
std::vector<std::uint32_t> KeysOf(const netlist& list, const std::vector<std::int16_t>& entries,
                                  bool byValue, bool intern, TextPairKeys& keys) {
  std::vector<std::uint32_t> found;
  found.reserve(entries.size());
  for (const std::int16_t i : entries) {
    const CompName& entry = EntryOf(list, i);
    const TString& value = byValue ? entry.Comp : kAnyValue;
    found.push_back(intern ? keys.Intern(entry.Name, value) : keys.Find(entry.Name, value));
  }
  return found;
}

// Pairs the entries1 with the entries2 by reference and value (byValue) or by
// reference alone, first fit in list order; calls pair(a, b) for each pair
// and leaves the unpaired ones in the two lists.
template <typename Pair>
void PairOff(const netlist& one, std::vector<std::int16_t>& entries1, const netlist& two,
             std::vector<std::int16_t>& entries2, bool byValue, Pair pair) {
  TextPairKeys keys;
  const std::vector<std::uint32_t> keys2 = KeysOf(two, entries2, byValue, true, keys);
  KeyQueues queues(keys2, keys.Count());
  const std::vector<std::uint32_t> keys1 = KeysOf(one, entries1, byValue, false, keys);
  std::vector<bool> taken(entries2.size(), false);
  std::vector<std::int16_t> left1;
  for (std::size_t i = 0; i < entries1.size(); ++i) {
    const std::int32_t j = queues.Take(keys1[i]);
    if (j < 0) {
      left1.push_back(entries1[i]);
      continue;
    }
    taken[static_cast<std::size_t>(j)] = true;
    pair(entries1[i], entries2[static_cast<std::size_t>(j)]);
  }
  std::vector<std::int16_t> left2;
  for (std::size_t j = 0; j < entries2.size(); ++j) {
    if (!taken[j]) left2.push_back(entries2[j]);
  }
  entries1.swap(left1);
  entries2.swap(left2);
}

std::vector<std::int16_t> AllEntries(const netlist& list) {
  std::vector<std::int16_t> entries(static_cast<std::size_t>(list.TComp.GetCount()));
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = static_cast<std::int16_t>(i);
  return entries;
}

}  // namespace

void FindPartDifferences(const netlist& one, const netlist& two, PartDifferences* out) {
  out->compared = true;
  std::vector<std::int16_t> entries1 = AllEntries(one);
  std::vector<std::int16_t> entries2 = AllEntries(two);
  PairOff(one, entries1, two, entries2, true,
          [out](std::int16_t, std::int16_t) { ++out->matching; });
  PairOff(one, entries1, two, entries2, false, [out](std::int16_t a, std::int16_t b) {
    out->changed.push_back({a, b});
  });
  out->only1 = entries1;
  out->only2 = entries2;
}

}  // namespace vardelk
