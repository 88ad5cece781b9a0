#include <algorithm>

#include "diff/KeyedNets.h"
#include "diff/NetDifferences.h"

namespace vardelk {

namespace {

std::vector<std::int16_t> Tagged(const netlist& list) {
  std::vector<std::int16_t> nets;
  for (std::int16_t i = 0; i < list.Items.GetCount(); ++i) {
    if (list.Net(i)->tag != 0) nets.push_back(i);
  }
  return nets;
}

}  // namespace

// The tagged nets of both files go into one KeyedNets, those of file 1 first;
// sorted stably by their pins, each group of equal nets holds those of file 1
// in list order and then those of file 2 in list order, which pair off in
// turn (operator== tagged as many of each).
void FindRenamedNets(const netlist& one, const PinsAsRead& pins1, const netlist& two,
                     const PinsAsRead& pins2, NetDifferences* out) {
  const std::vector<std::int16_t> tagged1 = Tagged(one);
  const std::vector<std::int16_t> tagged2 = Tagged(two);
  TextPairKeys pins;
  KeyedNets keys;
  for (const std::int16_t net : tagged1) keys.Add(pins1.Pins(net), pins1.Count(net), pins);
  for (const std::int16_t net : tagged2) keys.Add(pins2.Pins(net), pins2.Count(net), pins);
  std::vector<std::size_t> order(keys.Nets());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(),
                   [&keys](std::size_t a, std::size_t b) { return keys.Order(a, b) < 0; });
  const std::size_t n1 = tagged1.size();
  for (std::size_t start = 0, end = 0; start < order.size(); start = end) {
    while (end < order.size() && keys.Order(order[start], order[end]) == 0) ++end;
    std::size_t split = start;
    while (split < end && order[split] < n1) ++split;
    for (std::size_t k = 0; start + k < split && split + k < end; ++k) {
      const std::int16_t a = tagged1[order[start + k]];
      const std::int16_t b = tagged2[order[split + k] - n1];
      if (!SameText(one.Net(a)->name, two.Net(b)->name)) out->renamed.push_back({a, b});
    }
  }
  std::sort(out->renamed.begin(), out->renamed.end(),
            [](const RenamedNet& a, const RenamedNet& b) { return a.net1 < b.net1; });
}

}  // namespace vardelk
