#include "diff/NetDifferences.h"

namespace vardelk {

void FindNetDifferences(const netlist& one, const PinsAsRead& pins1, const netlist& two,
                        const PinsAsRead& pins2, bool renames, NetDifferences* out) {
  for (std::int16_t i = 0; i < one.Items.GetCount(); ++i) {
    if (one.Net(i)->tag != 0) ++out->matching;
  }
  FindChangedNets(one, pins1, two, pins2, out);
  if (renames) FindRenamedNets(one, pins1, two, pins2, out);
}

}  // namespace vardelk
