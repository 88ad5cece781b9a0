#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/RandomSource.h"

namespace vardelk {
namespace {

TEST(RandomSourceTest, FillsWhatItIsAskedForAndNeverTheSameTwice) {
  std::array<unsigned char, 40> first{}, second{};
  ASSERT_TRUE(HostRandomBytes(first.data(), 32));
  ASSERT_TRUE(HostRandomBytes(second.data(), 32));
  EXPECT_NE(first, second);
  // Nothing past the count is written.
  EXPECT_TRUE(std::all_of(first.begin() + 32, first.end(), [](unsigned char b) { return b == 0; }));
  EXPECT_TRUE(HostRandomBytes(first.data(), 0));
}

}  // namespace
}  // namespace vardelk
