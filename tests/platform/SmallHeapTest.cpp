/*
 * Checks a heap that serves requests up to 256 bytes from its own region and passes larger ones to
 * a fallback allocator, here the C library's, which the fixture installs before each test. The
 * tests follow blocks through Allocate, Resize and Release, across that limit too, and end with a
 * long random run that compares blocks with a record of what they should hold.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/SmallHeap.h"

namespace vardelk::heap {
namespace {

std::size_t HostUsable(void* block) { return malloc_usable_size(block); }

class SmallHeapTest : public ::testing::Test {
 protected:
  void SetUp() override { SetFallback({std::malloc, std::free, std::realloc, HostUsable}); }
};

TEST_F(SmallHeapTest, SmallBlocksComeFromTheRegionLargeOnesFromTheFallback) {
  for (std::size_t size : {0, 1, 7, 8, 9, 24, 100, 128, 129, 200, 256}) {
    void* block = Allocate(size);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(Owns(block)) << size;
    EXPECT_GE(UsableSize(block), size);
    std::memset(block, 0xAB, size);
    Release(block);
  }
  void* large = Allocate(257);
  EXPECT_FALSE(Owns(large));
  EXPECT_GE(UsableSize(large), 257u);
  Release(large);
}

TEST_F(SmallHeapTest, BlocksAreAlignedForWhatFitsInThem) {
  for (std::size_t size = 1; size <= 256; ++size) {
    void* block = Allocate(size);
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    EXPECT_EQ(address % 8, 0u) << size;
    // Only a usable size divisible by 16 calls for 16-byte alignment; a block of 24 usable bytes
    // need only sit on a multiple of 8.
    if (UsableSize(block) % 16 == 0) {
      EXPECT_EQ(address % 16, 0u) << size;
    }
    Release(block);
  }
}

TEST_F(SmallHeapTest, AReleasedBlockIsReusedByItsClass) {
  void* a = Allocate(20);
  Release(a);
  // Requests of 20 and 24 bytes share a class, so the block just released comes back. This call
  // hands out `a` again, and the Release below pairs with it.
  EXPECT_EQ(Allocate(24), a);
  Release(a);
  void* other = Allocate(40);
  EXPECT_NE(other, a);
  Release(other);
}

TEST_F(SmallHeapTest, ResizeKeepsTheContents) {
  auto* p = static_cast<unsigned char*>(Resize(nullptr, 5));
  std::memcpy(p, "ABCDE", 5);
  EXPECT_EQ(Resize(p, 8), p);  // the same class
  auto* grown = static_cast<unsigned char*>(Resize(p, 100));
  EXPECT_EQ(std::memcmp(grown, "ABCDE", 5), 0);
  auto* large = static_cast<unsigned char*>(Resize(grown, 5000));
  EXPECT_FALSE(Owns(large));
  EXPECT_EQ(std::memcmp(large, "ABCDE", 5), 0);
  auto* small = static_cast<unsigned char*>(Resize(large, 3));
  EXPECT_EQ(std::memcmp(small, "ABC", 3), 0);
  auto* shrunk = static_cast<unsigned char*>(Resize(Resize(small, 200), 2));
  EXPECT_EQ(std::memcmp(shrunk, "AB", 2), 0);
  EXPECT_EQ(Resize(shrunk, 0), nullptr);
}

TEST_F(SmallHeapTest, ZeroedBlocksAreZeroEvenWhenReused) {
  auto* dirty = static_cast<unsigned char*>(Allocate(48));
  std::memset(dirty, 0xFF, 48);
  Release(dirty);
  // 6 * 8 = 48 asks for the size just released, so a reused block still holding 0xFF would show.
  auto* clean = static_cast<unsigned char*>(AllocateZeroed(6, 8));
  for (int i = 0; i < 48; ++i) EXPECT_EQ(clean[i], 0) << i;
  Release(clean);
  // The product is about twice SIZE_MAX and does not fit in size_t, so the result must be null.
  EXPECT_EQ(AllocateZeroed(SIZE_MAX / 2, 4), nullptr);
}

// Random allocations, resizes and releases, each block filled with its own
// pattern: no block may overlap another or lose its contents.
TEST_F(SmallHeapTest, RandomUseKeepsEveryBlockIntact) {
  struct Block {
    unsigned char* p;
    std::size_t size;
    unsigned char fill;
  };
  std::mt19937 rng(7);
  std::vector<Block> live;
  auto check = [](const Block& b) {
    for (std::size_t i = 0; i < b.size; ++i) {
      if (b.p[i] != b.fill) return false;
    }
    return true;
  };
  for (int step = 0; step < 200000; ++step) {
    const unsigned action = rng() % 3;
    if (action == 0 || live.empty()) {
      const std::size_t size = rng() % 300;
      auto* p = static_cast<unsigned char*>(Allocate(size));
      const auto fill = static_cast<unsigned char>(rng());
      std::memset(p, fill, size);
      live.push_back({p, size, fill});
    } else if (action == 1) {
      Block& b = live[rng() % live.size()];
      ASSERT_TRUE(check(b));
      // From 1 to 300, so never 0, for which Resize returns null instead of a block.
      const std::size_t size = rng() % 300 + 1;
      b.p = static_cast<unsigned char*>(Resize(b.p, size));
      // Only the added tail is filled: growing from 100 to 180 bytes writes 80 at offset 100. What
      // Resize carried over is checked when the block is next picked, or in the last loop.
      if (size > b.size) std::memset(b.p + b.size, b.fill, size - b.size);
      b.size = size;
    } else {
      const std::size_t at = rng() % live.size();
      ASSERT_TRUE(check(live[at]));
      Release(live[at].p);
      live[at] = live.back();
      live.pop_back();
    }
  }
  for (const Block& b : live) {
    EXPECT_TRUE(check(b));
    Release(b.p);
  }
}

}  // namespace
}  // namespace vardelk::heap
