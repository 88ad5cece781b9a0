#include "diff/FileNets.h"

namespace vardelk {

std::vector<std::int16_t> FileNets::Tagged(bool tagged) const {
  std::vector<std::int16_t> nets;
  for (std::int16_t i = 0; i < Nets(); ++i) {
    if ((Net(i).tag != 0) == tagged) nets.push_back(i);
  }
  return nets;
}

}  // namespace vardelk
