#pragma once

#include <cstddef>
#include <vector>

#include "Board.h"
#include "Random.h"

namespace vardelk::bench {

// The components of a board being made, as component entries and as pins:
// the pins that a ground net takes first (an IC's middle pin, a capacitor's
// pin 2) apart from all the others.
struct DevicePool {
  std::vector<BoardPart> parts;
  std::vector<BoardPin> groundPins;
  std::vector<BoardPin> otherPins;
};

// Adds random components, numbered per kind (U1, U2, ..., R1, ...), until the
// pool holds at least `others` ordinary pins and `grounds` ground pins.
DevicePool MakeDevices(Random& rng, std::size_t others, std::size_t grounds);

}  // namespace vardelk::bench
