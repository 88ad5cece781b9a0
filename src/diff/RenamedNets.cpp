#include <algorithm>

#include "diff/KeyedNets.h"
#include "diff/NetDifferences.h"

namespace vardelk {

namespace {}  // namespace

// The tagged nets of both files go into one KeyedNets, those of file 1 first;
// sorted stably by their pins, each group of equal nets holds those of file 1
// in list order and then those of file 2 in list order, which pair off in
// turn (operator== tagged as many of each).
void FindRenamedNets(const FileNets& pins1, const FileNets& pins2, NetDifferences* out) {
  const std::vector<std::int16_t> tagged1 = pins1.Tagged(true);
  const std::vector<std::int16_t> tagged2 = pins2.Tagged(true);
  TextPairKeys pins;
  KeyedNets keys;
  keys.Add(tagged1, pins1.Matching(), pins);
  keys.Add(tagged2, pins2.Matching(), pins);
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
      if (!SameText(pins1.Net(a).name, pins2.Net(b).name)) out->renamed.push_back({a, b});
    }
  }
  std::sort(out->renamed.begin(), out->renamed.end(),
            [](const RenamedNet& a, const RenamedNet& b) { return a.net1 < b.net1; });
}

}  // namespace vardelk
