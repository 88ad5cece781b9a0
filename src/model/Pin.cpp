#include "model/Pin.h"

#include <cstring>

namespace vardelk {

namespace {

const unsigned char* Find(const unsigned char* text, std::uint16_t length, unsigned char c) {
  return static_cast<const unsigned char*>(std::memchr(text, c, length));
}

}  // namespace

std::int16_t pin::operator!=(const pin& obj2) const {
  const std::int16_t byDevice = device != obj2.device;
  if (byDevice != 0) return byDevice;
  return namepin != obj2.namepin;
}

pin* CreatePin(const TString& pp) {
  // The token's zero-terminated text, as every search of a TString sees it.
  const std::size_t length = std::strlen(pp.GetBuffer());
  return CreatePin(pp.string, static_cast<std::uint16_t>(length));
}

pin* CreatePin(const unsigned char* token, std::uint16_t length) {
  pin* made = new pin;
  const unsigned char* separator = Find(token, length, '/');
  if (separator == nullptr) separator = Find(token, length, '-');
  if (separator == nullptr) return made;
  const auto before = static_cast<std::uint16_t>(separator - token);
  made->device.Assign(token, before);
  made->namepin.Assign(separator + 1, static_cast<std::uint16_t>(length - before - 1));
  return made;
}

int ComparePin(const void* pin1, const void* pin2) {
  return *static_cast<const pin*>(pin1) != *static_cast<const pin*>(pin2);
}

}  // namespace vardelk
