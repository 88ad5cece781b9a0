#pragma once

#include <cstdint>

#include "model/Pin.h"
#include "support/AList.h"
#include "support/TString.h"

namespace vardelk {

// One net: its pins in the order they were added (the net owns them), its
// name, and the comparison's match mark (0 without a partner, 1 with one).
class circuit {
 public:
  AList Items;
  TString name;
  std::int16_t tag;

  circuit();
  // A net whose list nodes and pins are carved from `from` (its netlist's
  // store) rather than taken from the heap.
  explicit circuit(Store* from);
  ~circuit();
  circuit(const circuit&) = delete;
  circuit& operator=(const circuit&) = delete;

  pin* Pin(std::int16_t index) const { return static_cast<pin*>(Items[index]); }

  // -1 when both nets have the same pins (as multisets), else 0. Both pin
  // lists are left sorted.
  std::int16_t operator==(circuit& obj2);
  // The order of two nets: fewer pins first, then by the sorted pins. Both pin
  // lists are left sorted.
  std::int16_t operator!=(circuit& obj2);

  // Sorts the pins in place into the order of ComparePin.
  void SortPins();
};

// Sort callback for a list of nets.
int CompareCirc(const void* circ1, const void* circ2);

}  // namespace vardelk
