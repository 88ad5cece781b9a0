#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vardelk {

// A line that lies whole, with its line feed, within the 16 bytes at the start
// of a text, looked at all at once: where its bytes of a kind stand, and the
// line upper-cased in one step. Most lines of a netlist are that short. On a
// build without the 16-byte operations no line is short, and the callers take
// their byte-by-byte path.
class ShortLine {
 public:
  static constexpr std::size_t kWidth = 16;

#if defined(__SSE2__)
  // False when text[0, held) holds fewer than 16 bytes or no line feed among
  // the first 16.
  bool Load(const unsigned char* text, std::size_t held) {
    if (held < kWidth) return false;
    bytes_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const auto feeds = static_cast<std::uint32_t>(_mm_movemask_epi8(Equal('\n')));
    if (feeds == 0) return false;
    length_ = static_cast<std::uint16_t>(__builtin_ctz(feeds));
    inLine_ = feeds - 1;
    return true;
  }
  // The characters before the line feed.
  std::uint16_t Length() const { return length_; }
  // The places in the line of any of the bytes of `set`, bit i for its
  // character i.
  template <std::size_t N>
  std::uint32_t Of(const unsigned char (&set)[N]) const {
    __m128i any = Equal(set[0]);
    for (std::size_t k = 1; k < N; ++k) any = _mm_or_si128(any, Equal(set[k]));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(any)) & inLine_;
  }
  // Puts the 16 bytes at `to`, the letters a to z upper-cased; the line is the
  // first Length() of them.
  void PutUpper(unsigned char* to) const {
    // a to z, and only they, move to the 26 lowest signed byte values.
    const __m128i moved = _mm_add_epi8(bytes_, _mm_set1_epi8(static_cast<char>(0x80 - 'a')));
    const __m128i lower = _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(-128 + 26)));
    const __m128i upper = _mm_sub_epi8(bytes_, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), upper);
  }

 private:
  __m128i Equal(unsigned char c) const {
    return _mm_cmpeq_epi8(bytes_, _mm_set1_epi8(static_cast<char>(c)));
  }

  __m128i bytes_;
  std::uint16_t length_ = 0;
  std::uint32_t inLine_ = 0;  // the bits of the places before the line feed
#else
  bool Load(const unsigned char*, std::size_t) { return false; }
  std::uint16_t Length() const { return 0; }
  template <std::size_t N>
  std::uint32_t Of(const unsigned char (&)[N]) const {
    return 0;
  }
  void PutUpper(unsigned char*) const {}
#endif
};

}  // namespace vardelk
