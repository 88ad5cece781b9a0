#pragma once

#include <cstdint>

#include "model/Pin.h"

namespace vardelk {

// A pin as the comparison sorts and matches it. Its key is the device, a zero
// byte and the namepin, each text taken up to its first zero byte as every
// comparison of texts does; keys order as their pins do (ComparePin). The
// head of a key is its first kKeyBytes bytes, padded with zeros, and then its
// length (kLongKey for a longer key), read as one big-endian number of 128
// bits in `high` and `low`, so most pins are ordered and told apart without
// looking at their texts again.
struct PinKey {
  std::uint64_t high;
  std::uint64_t low;
  pin* p;
};

constexpr unsigned kKeyBytes = 15;
constexpr unsigned char kLongKey = 255;

inline bool IsLongKey(const PinKey& key) { return (key.low & 0xff) == kLongKey; }

// The key of a pin, from its texts.
PinKey MakeKey(pin* p);

// The key of the pin `made` from a token (see CreatePinIn), which has a pad
// of sixteen readable bytes: the same key as MakeKey(made), from the bytes of
// the token at hand. A token of at most kKeyBytes bytes without a zero byte
// is the key itself, with its separator turned into the zero byte; any other
// is left to MakeKey.
PinKey KeyOfToken(const unsigned char* token, std::uint16_t length, std::uint16_t separatorAt,
                  pin* made);

// The order of two texts up to their first zero bytes.
int TextOrder(const TString& a, const TString& b);

// The order of two pins whose keys agree in their first fifteen bytes and are
// both longer than that.
inline int LongKeyOrder(const pin* a, const pin* b) {
  const int byDevice = TextOrder(a->device, b->device);
  return byDevice != 0 ? byDevice : TextOrder(a->namepin, b->namepin);
}

inline bool KeyBefore(const PinKey& a, const PinKey& b) {
  if (a.high != b.high) return a.high < b.high;
  if (a.low != b.low) return a.low < b.low;
  return IsLongKey(a) && LongKeyOrder(a.p, b.p) < 0;
}

inline bool SameKey(const PinKey& a, const PinKey& b) {
  if (a.high != b.high || a.low != b.low) return false;
  return !IsLongKey(a) || LongKeyOrder(a.p, b.p) == 0;
}

// Sorts keys [from, to) into the order of their pins.
void SortKeys(PinKey* from, PinKey* to);

// The length of a text up to its first zero byte.
std::size_t TextLength(const TString& t);

}  // namespace vardelk
