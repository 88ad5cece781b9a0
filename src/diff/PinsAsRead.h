#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/Netlist.h"
#include "support/Store.h"

namespace vardelk {

// The pins of every net of a netlist in the order in which they were read,
// taken before the comparison sorts them in place, net after net.
class PinsAsRead {
 public:
  explicit PinsAsRead(const netlist& list);
  PinsAsRead(const PinsAsRead&) = delete;
  PinsAsRead& operator=(const PinsAsRead&) = delete;

  std::int16_t Nets() const { return static_cast<std::int16_t>(nets_.size()); }
  // Net `net` itself, without a walk along the netlist's list.
  const circuit& Net(std::int16_t net) const { return *nets_[Index(net)]; }
  // The positions of the nets that the comparison tagged (tagged) or left
  // untagged, in list order.
  std::vector<std::int16_t> Tagged(bool tagged) const;
  // The pins of net `net`: Pins(net)[0, Count(net)).
  const pin* const* Pins(std::int16_t net) const { return pins_.data() + start_[Index(net)]; }
  std::size_t Count(std::int16_t net) const { return start_[Index(net) + 1] - start_[Index(net)]; }

 private:
  static std::size_t Index(std::int16_t net) { return static_cast<std::size_t>(net); }

  Store store_;
  std::vector<const circuit*, StoreAllocator<const circuit*>> nets_;
  std::vector<const pin*, StoreAllocator<const pin*>> pins_;
  // Where the pins of net i begin; one more at the end.
  // (32 bits: a netlist holds fewer than 2^32 pins).
  std::vector<std::uint32_t, StoreAllocator<std::uint32_t>> start_;
};

}  // namespace vardelk
