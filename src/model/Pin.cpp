#include "model/Pin.h"

#include <cstring>

namespace vardelk {

std::int16_t pin::operator!=(const pin& obj2) const {
  const std::int16_t byDevice = device != obj2.device;
  if (byDevice != 0) return byDevice;
  return namepin != obj2.namepin;
}

namespace {

// Splits token[0, length) at its first "/", or its first "-" when it has no
// "/"; only token[0, searched) is searched (the text before a zero byte).
pin* CreatePinAt(const unsigned char* token, std::uint16_t length, const unsigned char* separator,
                 pin* made) {
  if (separator == nullptr) return made;
  const auto before = static_cast<std::uint16_t>(separator - token);
  made->device.Assign(token, before);
  made->namepin.Assign(separator + 1, static_cast<std::uint16_t>(length - before - 1));
  return made;
}

pin* SplitToken(const unsigned char* token, std::uint16_t searched, std::uint16_t length) {
  pin* made = new pin;
  // One pass: the first "/" wins wherever it stands; the first "-" counts
  // only when the token has no "/".
  const unsigned char* separator = nullptr;
  for (std::uint16_t i = 0; i < searched; ++i) {
    if (token[i] == '/') {
      separator = token + i;
      break;
    }
    if (token[i] == '-' && separator == nullptr) separator = token + i;
  }
  return CreatePinAt(token, length, separator, made);
}

}  // namespace

pin* CreatePin(const TString& pp) {
  const auto searched = static_cast<std::uint16_t>(std::strlen(pp.GetBuffer()));
  return SplitToken(pp.string, searched, pp.leng);
}

pin* CreatePin(const unsigned char* token, std::uint16_t length) {
  return SplitToken(token, length, length);
}

pin* CreatePinAt(const unsigned char* token, std::uint16_t length, const unsigned char* separator) {
  return CreatePinAt(token, length, separator, new pin);
}

int ComparePin(const void* pin1, const void* pin2) {
  return *static_cast<const pin*>(pin1) != *static_cast<const pin*>(pin2);
}

}  // namespace vardelk
