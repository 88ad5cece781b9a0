#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/Netlist.h"

namespace vardelk {

// The pins of every net of a netlist in the order in which they were read,
// taken before the comparison sorts them in place.
class PinsAsRead {
 public:
  explicit PinsAsRead(const netlist& list);

  // The pins of net `net`: Pins(net)[0, Count(net)).
  const pin* const* Pins(std::int16_t net) const { return pins_.data() + start_[Index(net)]; }
  std::size_t Count(std::int16_t net) const { return start_[Index(net) + 1] - start_[Index(net)]; }

 private:
  static std::size_t Index(std::int16_t net) { return static_cast<std::size_t>(net); }

  std::vector<const pin*> pins_;
  std::vector<std::size_t> start_;  // where the pins of net i begin; one more at the end
};

}  // namespace vardelk
