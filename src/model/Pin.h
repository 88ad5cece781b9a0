#pragma once

#include <cstdint>
#include <cstring>

#include "support/Store.h"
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

// The search for the pin separator of a token whose bytes are shown to it in
// order: its first "/" wherever it stands, or its first "-" when it has no
// "/"; null when it has neither. Only the bytes for which IsCandidate holds
// need to be shown.
class PinSeparatorSearch {
 public:
  static constexpr unsigned char kSlash = '/';
  static constexpr unsigned char kDash = '-';
  static constexpr bool IsCandidate(unsigned char c) { return c == kSlash || c == kDash; }
  void See(const unsigned char* at) {
    if (*at == kSlash) {
      if (slash_ == nullptr) slash_ = at;
    } else if (*at == kDash && dash_ == nullptr) {
      dash_ = at;
    }
  }
  // The same found at once in a short token: `bytes` tells where a byte
  // stands among the token's bytes (bytes.Of(c), bit i for byte i), of which
  // those in `within` are the token's. The separator's place, or -1 for none.
  template <typename Bytes>
  static int FoundIn(const Bytes& bytes, std::uint32_t within) {
    const std::uint32_t slashes = bytes.Of(kSlash) & within;
    const std::uint32_t first = slashes != 0 ? slashes : bytes.Of(kDash) & within;
    return first != 0 ? __builtin_ctz(first) : -1;
  }
  bool Settled() const { return slash_ != nullptr; }
  const unsigned char* Found() const { return slash_ != nullptr ? slash_ : dash_; }

 private:
  const unsigned char* slash_ = nullptr;
  const unsigned char* dash_ = nullptr;
};

// The pin separator of token[0, searched) (see PinSeparatorSearch).
inline const unsigned char* PinSeparator(const unsigned char* token, std::uint16_t searched) {
  PinSeparatorSearch search;
  const unsigned char* const end = token + searched;
  for (const unsigned char* at = token; at < end && !search.Settled(); ++at) search.See(at);
  return search.Found();
}

// A new pin from a token such as U1/14 or U1-14, split at its PinSeparator:
// the text before it is the device, the text after it the namepin. A token
// with neither "/" nor "-" gives a pin with both fields empty. The caller owns
// the pin, which is on the heap.
pin* CreatePin(const TString& pp);
pin* CreatePin(const unsigned char* token, std::uint16_t length);
// The same, the pin and its texts carved from `store`; the owner ends it with
// Store::Destroy.
pin* CreatePinIn(Store& store, const unsigned char* token, std::uint16_t length);
// Copies `count` bytes in at most two loads and two stores when count is 4 to
// 16, as most pins are, without a call.
inline void CopyPinBytes(unsigned char* to, const unsigned char* from, std::size_t count) {
  if (count >= 8 && count <= 16) {
    std::memcpy(to, from, 8);
    std::memcpy(to + count - 8, from + count - 8, 8);
  } else if (count >= 4 && count < 8) {
    std::memcpy(to, from, 4);
    std::memcpy(to + count - 4, from + count - 4, 4);
  } else {
    std::memcpy(to, from, count);
  }
}

// The same for a token whose PinSeparator is known; always inline, as the
// readers make one for every pin.
//
// The pin and its two texts are carved one after the other, so the texts
// mostly lie as they stand in the token, the separator in the place of the
// device's zero byte: one copy then fills both.
[[gnu::always_inline]] inline pin* CreatePinIn(Store& store, const unsigned char* token,
                                               std::uint16_t length,
                                               const unsigned char* separator) {
  if (separator == nullptr) return store.Make<pin>();
  const auto before = static_cast<std::uint16_t>(separator - token);
  const auto after = static_cast<std::uint16_t>(length - before - 1);
  // A text's block holds its zero byte; an empty text has none.
  const std::size_t blocks[2] = {before > 0 ? before + std::size_t{1} : 0,
                                 after > 0 ? after + std::size_t{1} : 0};
  unsigned char* texts[2];
  pin* made = store.MakeWithTexts<pin>(blocks, texts);
  unsigned char* const device = texts[0];
  unsigned char* const namepin = texts[1];
  if (device != nullptr && namepin == device + before + 1) {
    CopyPinBytes(device, token, length);
  } else {
    if (device != nullptr) std::memcpy(device, token, before);
    if (namepin != nullptr) std::memcpy(namepin, separator + 1, after);
  }
  if (device != nullptr) made->device.HoldStored(device, before);
  if (namepin != nullptr) made->namepin.HoldStored(namepin, after);
  return made;
}

// Sort callback for a list of pins.
int ComparePin(const void* pin1, const void* pin2);

}  // namespace vardelk
