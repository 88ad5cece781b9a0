#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/Netlist.h"

namespace vardelk {

// The nets of one file as the differences see them, from the comparison's
// keys of its netlist (netlist::matchingKeys, which must hold every net,
// NetKeys::Cover): each net with its pins in pin order (by device, then
// namepin, as bytes), and its tag once the comparison has set it.
class FileNets {
 public:
  explicit FileNets(const netlist& list) : matching_(list.matchingKeys) {}

  std::int16_t Nets() const { return static_cast<std::int16_t>(matching_.nets.size()); }
  const circuit& Net(std::int16_t net) const { return *Keyed(net).net; }
  // The keys of the pins of net `net`, Pins(net)[0, Count(net)), in pin
  // order; each key's pin is its `p`.
  const PinKey* Pins(std::int16_t net) const { return Keyed(net).keys; }
  std::size_t Count(std::int16_t net) const { return Keyed(net).size; }
  const NetKeys& Matching() const { return matching_; }
  // The positions of the nets that the comparison tagged (tagged) or left
  // untagged, in list order.
  std::vector<std::int16_t> Tagged(bool tagged) const;

 private:
  const NetKeys::Net& Keyed(std::int16_t net) const {
    return matching_.nets[static_cast<std::size_t>(net)];
  }

  const NetKeys& matching_;
};

}  // namespace vardelk
