#include <gtest/gtest.h>

#include <cstdint>

#include "support/SixteenBytes.h"

namespace vardelk {
namespace {

// Every byte value at every place, among neighbours on either side of the
// limits: the places found are those of the plain comparisons.
TEST(SixteenBytesTest, BelowOrHighFindsTheBytesBelowTheLimitAndFrom0x80Up) {
  const unsigned char kNeighbours[] = {'0', '/', 0x7F, 0x80, 0xFF, 0, ';', 'a'};
  for (const int limit : {0x30, 0x25, 0x01, 0x7F}) {
    for (int c = 0; c < 256; ++c) {
      for (int at = 0; at < SixteenBytes::kCount; ++at) {
        unsigned char text[SixteenBytes::kCount];
        for (int i = 0; i < SixteenBytes::kCount; ++i) text[i] = kNeighbours[(i + c) % 8];
        text[at] = static_cast<unsigned char>(c);
        std::uint32_t want = 0;
        for (int i = 0; i < SixteenBytes::kCount; ++i) {
          if (text[i] < limit || text[i] >= 0x80) want |= std::uint32_t{1} << i;
        }
        ASSERT_EQ(SixteenBytes(text).BelowOrHigh(static_cast<unsigned char>(limit)), want)
            << c << " at " << at;
      }
    }
  }
}

}  // namespace
}  // namespace vardelk
