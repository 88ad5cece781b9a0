#include "model/PinKey.h"

#include <algorithm>
#include <cstring>

#include "support/ExactForms.h"
#include "support/SixteenBytes.h"

namespace vardelk {

namespace {

constexpr unsigned kHeadBytes = kKeyBytes + 1;  // high and low

std::uint64_t BigEndian(const unsigned char* b) {
  std::uint64_t v;
  std::memcpy(&v, b, 8);
  return __builtin_bswap64(v);
}

// Copies a text into the key's head from position `at` on, no further than
// its fifteenth byte, and returns the text's length up to its first zero byte.
std::size_t CopyText(const TString& t, unsigned char* head, std::size_t at) {
  const unsigned char* s = t.string;
  const std::size_t n = t.leng;
  const std::size_t room = at < kKeyBytes ? kKeyBytes - at : 0;
  const std::size_t copied = n < room ? n : room;
  std::size_t i = 0;
  for (; i < copied; ++i) {
    if (s[i] == 0) return i;
    head[at + i] = s[i];
  }
  while (i < n && s[i] != 0) ++i;
  return i;
}

PinKey KeyOfHead(const unsigned char (&head)[kHeadBytes], pin* p) {
  return PinKey{BigEndian(head), BigEndian(head + 8), p};
}

}  // namespace

std::size_t TextLength(const TString& t) {
  const unsigned char* s = t.string;
  const std::size_t n = t.leng;
  std::size_t i = 0;
  while (i < n && s[i] != 0) ++i;
  return i;
}

int TextOrder(const TString& a, const TString& b) {
  const std::size_t la = TextLength(a);
  const std::size_t lb = TextLength(b);
  const std::size_t n = la < lb ? la : lb;
  const int c = n == 0 ? 0 : std::memcmp(a.string, b.string, n);
  if (c != 0) return c;
  return la < lb ? -1 : (la > lb ? 1 : 0);
}

PinKey MakeKey(pin* p) {
  unsigned char head[kHeadBytes] = {};
  const std::size_t d = CopyText(p->device, head, 0);
  // The zero byte between the two texts is already in the head.
  const std::size_t length = d + 1 + CopyText(p->namepin, head, d + 1);
  head[kKeyBytes] = length > kKeyBytes ? kLongKey : static_cast<unsigned char>(length);
  return KeyOfHead(head, p);
}

// A token without a separator makes a pin with both texts empty: its key is
// the one zero byte between them. Otherwise the head is the token's first
// bytes read as one number, the bytes from its length on and its separator
// cleared.
PinKey KeyOfToken(const unsigned char* token, std::uint16_t length, std::uint16_t separatorAt,
                  pin* made) {
  if (kExactForms || length > kKeyBytes) return MakeKey(made);
  if ((SixteenBytes(token).Of(0) & PlacesBelow(length)) != 0) return MakeKey(made);
  if (separatorAt == kNotFound) return PinKey{0, 1, made};
  std::uint64_t high = BigEndian(token);
  std::uint64_t low = BigEndian(token + 8);
  if (length <= 8) {
    high &= ~std::uint64_t{0} << (64 - 8 * length);
    low = 0;
  } else {
    low &= ~std::uint64_t{0} << (64 - 8 * (length - 8));
  }
  if (separatorAt < 8) {
    high &= ~(std::uint64_t{0xff} << (56 - 8 * separatorAt));
  } else {
    low &= ~(std::uint64_t{0xff} << (56 - 8 * (separatorAt - 8)));
  }
  return PinKey{high, low | length, made};
}

void SortKeys(PinKey* from, PinKey* to) {
  // A lambda, not the function's address, so that the sort inlines the order.
  const auto before = [](const PinKey& a, const PinKey& b) { return KeyBefore(a, b); };
  if (!std::is_sorted(from, to, before)) std::sort(from, to, before);
}

}  // namespace vardelk
