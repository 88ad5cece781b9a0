/*
 * Compares pins as plain text, device before name, and counts a board's connected pins.
 */
#include "Board.h"

#include <tuple>

namespace vardelk::bench {

bool operator==(const BoardPin& a, const BoardPin& b) {
  return a.device == b.device && a.name == b.name;
}

// As text, U10 sorts before U9.
bool operator<(const BoardPin& a, const BoardPin& b) {
  return std::tie(a.device, a.name) < std::tie(b.device, b.name);
}

// Pins in `unconnected` are left out.
std::size_t Board::PinCount() const {
  std::size_t pins = 0;
  for (const BoardNet& net : nets) pins += net.pins.size();
  return pins;
}

}  // namespace vardelk::bench
