#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vardelk {

// Sixteen bytes of a text looked at all at once: where the bytes of a kind
// stand among them (bit i for byte i), and the bytes put down as they are or
// upper-cased in one step. With the host's 16-byte operations where the
// build has them, else byte by byte with the same results.
class SixteenBytes {
 public:
  static constexpr int kCount = 16;

  // The 16 bytes at `at`, all of which must be readable.
  explicit SixteenBytes(const unsigned char* at) {
#if defined(__SSE2__)
    bytes_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
#else
    std::memcpy(bytes_, at, kCount);
#endif
  }

  // The places of any of the bytes of `set`.
  template <int N>
  std::uint32_t Of(const unsigned char (&set)[N]) const {
#if defined(__SSE2__)
    __m128i any = Equal(set[0]);
    for (int k = 1; k < N; ++k) any = _mm_or_si128(any, Equal(set[k]));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(any));
#else
    std::uint32_t places = 0;
    for (int i = 0; i < kCount; ++i) {
      for (const unsigned char c : set) places |= std::uint32_t{bytes_[i] == c} << i;
    }
    return places;
#endif
  }
  std::uint32_t Of(unsigned char c) const {
    const unsigned char set[1] = {c};
    return Of(set);
  }

  // The places of the bytes below `c` (at most 0x7F) and of those from 0x80 up.
  std::uint32_t BelowOrHigh(unsigned char c) const {
#if defined(__SSE2__)
    // Signed, the bytes from 0x80 up are the lowest.
    const __m128i below = _mm_cmplt_epi8(bytes_, _mm_set1_epi8(static_cast<char>(c)));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(below));
#else
    std::uint32_t places = 0;
    for (int i = 0; i < kCount; ++i) {
      places |= std::uint32_t{bytes_[i] < c || bytes_[i] >= 0x80} << i;
    }
    return places;
#endif
  }

  // Puts the 16 bytes at `to` as they are.
  void Put(unsigned char* to) const {
#if defined(__SSE2__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes_);
#else
    std::memcpy(to, bytes_, kCount);
#endif
  }

  // Puts the 16 bytes at `to`, the letters a to z upper-cased.
  void PutUpper(unsigned char* to) const {
#if defined(__SSE2__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), Upper());
#else
    for (int i = 0; i < kCount; ++i) {
      const unsigned char c = bytes_[i];
      to[i] = c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
    }
#endif
  }

 private:
#if defined(__SSE2__)
  __m128i Equal(unsigned char c) const {
    return _mm_cmpeq_epi8(bytes_, _mm_set1_epi8(static_cast<char>(c)));
  }
  __m128i Upper() const {
    // a to z, and only they, move to the 26 lowest signed byte values.
    const __m128i moved = _mm_add_epi8(bytes_, _mm_set1_epi8(static_cast<char>(0x80 - 'a')));
    const __m128i lower = _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(-128 + 26)));
    return _mm_sub_epi8(bytes_, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
  }

  __m128i bytes_;
#else
  unsigned char bytes_[kCount];
#endif
};

// A text's pad: the bytes past its end that a look at it sixteen bytes at a
// time may read (and, where its owner says so, write). The texts that the
// readers and the model look at that way have one.
constexpr std::size_t kTextPad = SixteenBytes::kCount;

// The places below `count` of a mask of places (count at most 31).
constexpr std::uint32_t PlacesBelow(int count) { return (std::uint32_t{1} << count) - 1; }

}  // namespace vardelk
