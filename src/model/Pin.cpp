#include "model/Pin.h"

#include <cstring>

namespace vardelk {

std::int16_t pin::operator!=(const pin& obj2) const {
  const std::int16_t byDevice = device != obj2.device;
  if (byDevice != 0) return byDevice;
  return namepin != obj2.namepin;
}

namespace {

// The device and namepin of the pin of token[0, length) with the given
// separator, on the heap.
pin* Split(pin* made, const unsigned char* token, std::uint16_t length,
           const unsigned char* separator) {
  if (separator == nullptr) return made;
  const auto before = static_cast<std::uint16_t>(separator - token);
  made->device.Assign(token, before);
  made->namepin.Assign(separator + 1, static_cast<std::uint16_t>(length - before - 1));
  return made;
}

}  // namespace

// Only the text before a zero byte is searched.
pin* CreatePin(const TString& pp) {
  const auto searched = static_cast<std::uint16_t>(std::strlen(pp.GetBuffer()));
  return Split(new pin, pp.string, pp.leng, PinSeparator(pp.string, searched));
}

pin* CreatePin(const unsigned char* token, std::uint16_t length) {
  return Split(new pin, token, length, PinSeparator(token, length));
}

int ComparePin(const void* pin1, const void* pin2) {
  return *static_cast<const pin*>(pin1) != *static_cast<const pin*>(pin2);
}

}  // namespace vardelk
