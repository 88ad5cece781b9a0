#pragma once

#include <cstdint>
#include <cstring>

#include "support/AList.h"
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

// The place of `separator` in `token`, kNotFound for none.
inline std::uint16_t SeparatorPlace(const unsigned char* token, const unsigned char* separator) {
  return separator != nullptr ? static_cast<std::uint16_t>(separator - token) : kNotFound;
}

// CarvePin for a token without a separator, or with an empty device or
// namepin: each text that is not empty is copied apart.
template <std::size_t R>
pin* CarvePinWithEmptyText(Store& store, const std::size_t (&bytes)[R], void* (&blocks)[R],
                           const unsigned char* token, std::uint16_t length,
                           std::uint16_t separatorAt) {
  const bool split = separatorAt != kNotFound;
  const auto before = static_cast<std::uint16_t>(split ? separatorAt : 0);
  const auto after = static_cast<std::uint16_t>(split ? length - before - 1 : 0);
  const std::size_t textBytes[2] = {before > 0 ? before + std::size_t{1} : 0,
                                    after > 0 ? after + std::size_t{1} : 0};
  unsigned char* texts[2];
  store.TakeTogether(bytes, blocks, textBytes, texts);
  pin* made = new (blocks[R - 1]) pin();
  if (texts[0] != nullptr) {
    std::memcpy(texts[0], token, before);
    made->device.HoldStored(texts[0], before);
  }
  if (texts[1] != nullptr) {
    std::memcpy(texts[1], token + before + 1, after);
    made->namepin.HoldStored(texts[1], after);
  }
  return made;
}

// The pin of a token whose PinSeparator stands at separatorAt (kNotFound for
// none), in the last of `blocks`, carved from `store` with the others, all of
// the sizes `bytes`, and with the pin's two texts: one look at the store's
// room for all of them.
//
// The texts are carved one after the other, so they mostly lie as they stand
// in the token, the separator in the place of the device's zero byte: one
// copy then fills both.
template <std::size_t R>
[[gnu::always_inline]] inline pin* CarvePin(Store& store, const std::size_t (&bytes)[R],
                                            void* (&blocks)[R], const unsigned char* token,
                                            std::uint16_t length, std::uint16_t separatorAt) {
  static_assert(R >= 1, "the pin's block comes last");
  const std::size_t before = separatorAt;
  const std::size_t after = length - before - 1;
  // Both texts have a byte when the separator stands from the second byte to
  // the last but one: before - 1 < length - 2, as unsigned, takes kNotFound
  // and a token of fewer than three bytes out too.
  if (before - 1 >= std::size_t{length} - 2 || length < 3) {
    return CarvePinWithEmptyText(store, bytes, blocks, token, length, separatorAt);
  }
  // A text's block holds its zero byte.
  const std::size_t textBytes[2] = {before + 1, after + 1};
  unsigned char* texts[2];
  const bool together = store.TakeWithTexts(bytes, blocks, textBytes, texts);
  if (together && Store::kTextsAdjoin) {
    CopyPinBytes(texts[0], token, length);
  } else {
    std::memcpy(texts[0], token, before);
    std::memcpy(texts[1], token + before + 1, after);
  }
  texts[0][before] = 0;
  texts[1][after] = 0;
  // The texts are complete before the pin is made, so that the fields of
  // the new pin are written once.
  pin* made = new (blocks[R - 1]) pin();
  made->device.HoldStoredText(texts[0], static_cast<std::uint16_t>(before));
  made->namepin.HoldStoredText(texts[1], static_cast<std::uint16_t>(after));
  return made;
}

// The pin of a token whose PinSeparator stands at separatorAt (kNotFound for
// none), carved from `store` with its texts and with the node of a list of
// pins that will hold it (*node), for the Add of an AList::Appender; the owner
// ends the pin with Store::Destroy. Always inline, as the readers make one for
// every pin.
[[gnu::always_inline]] inline pin* CreatePinIn(Store& store, const unsigned char* token,
                                               std::uint16_t length, std::uint16_t separatorAt,
                                               void** node) {
  static constexpr std::size_t kBytes[2] = {sizeof(AList::LObject), sizeof(pin)};
  void* blocks[2];
  pin* made = CarvePin(store, kBytes, blocks, token, length, separatorAt);
  *node = blocks[0];
  return made;
}

// Sort callback for a list of pins.
int ComparePin(const void* pin1, const void* pin2);

}  // namespace vardelk
