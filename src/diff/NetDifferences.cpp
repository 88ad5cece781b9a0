#include "diff/NetDifferences.h"

namespace vardelk {

void FindNetDifferences(const FileNets& pins1, const FileNets& pins2, bool renames,
                        NetDifferences* out) {
  for (std::int16_t i = 0; i < pins1.Nets(); ++i) {
    if (pins1.Net(i).tag != 0) ++out->matching;
  }
  FindChangedNets(pins1, pins2, out);
  if (renames) FindRenamedNets(pins1, pins2, out);
}

}  // namespace vardelk
