#pragma once

#include <cstdint>

#include "support/TString.h"

namespace vardelk {

// One connection point: a component's reference designator and the name of
// one of its pins.
class pin {
 public:
  TString device;
  TString namepin;

  pin() = default;
  pin(const pin& inst) = default;
  ~pin() = default;

  // The order of two pins: by device, then by namepin, as unsigned bytes.
  std::int16_t operator!=(const pin& obj2) const;
};

// A new pin from a token such as U1/14 or U1-14, split at its first "/", or
// at its first "-" when it has no "/". A token with neither gives a pin with
// both fields empty. The caller owns the pin.
pin* CreatePin(const TString& pp);
pin* CreatePin(const unsigned char* token, std::uint16_t length);
// The same, with the separator already found: a position in the token, or
// null for a token that has neither "/" nor "-".
pin* CreatePinAt(const unsigned char* token, std::uint16_t length, const unsigned char* separator);

// Sort callback for a list of pins.
int ComparePin(const void* pin1, const void* pin2);

}  // namespace vardelk
