#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "helpers/StringText.h"
#include "support/AList.h"
#include "support/Store.h"
#include "support/TString.h"

namespace vardelk {
namespace {

using testing::Str;

// A record of type T and a text block for each size of `textBytes`, taken
// together.
template <typename T>
T* TakeRecordWithTexts(Store& store, const std::size_t (&textBytes)[2],
                       unsigned char* (&texts)[2]) {
  static constexpr std::size_t kBytes[1] = {sizeof(T)};
  void* record[1];
  store.TakeTogether(kBytes, record, textBytes, texts);
  return new (record[0]) T();
}

// Blocks of many sizes, across several chunks and one larger than any chunk:
// each is aligned as asked, none overlaps another, and each keeps what was
// written into it.
TEST(StoreTest, BlocksAreAlignedApartAndKeepTheirBytes) {
  Store store;
  struct Block {
    unsigned char* at;
    std::size_t size;
  };
  std::vector<Block> blocks;
  const std::size_t sizes[] = {1, 7, 8, 24, 33, 4096, 70000, 9};
  for (int round = 0; round < 600; ++round) {
    std::size_t size = sizes[round % 8] + static_cast<std::size_t>(round % 3);
    if (round == 300) size = std::size_t{3} << 20;  // larger than any chunk
    const bool record = round % 2 == 0;
    auto* at = record ? static_cast<unsigned char*>(store.Take(size)) : store.TakeText(size);
    if (record) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % 8, 0u) << round;
    }
    std::memset(at, round & 0xff, size);
    blocks.push_back({at, size});
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    for (std::size_t k = 0; k < b.size; k += 97) ASSERT_EQ(b.at[k], i & 0xff) << i;
    ASSERT_EQ(b.at[b.size - 1], i & 0xff) << i;
  }
}

// The memory checker sees each block as it sees a block of the heap: the
// bytes past its end and a block given back are out of bounds.
TEST(StoreTest, AddressSanitizerSeesEachBlock) {
  if (!hints::kAddressSanitizer) GTEST_SKIP() << "only under AddressSanitizer";
  Store store;
  volatile unsigned char* block = static_cast<unsigned char*>(store.Take(16));
  block[15] = 1;
  EXPECT_DEATH(block[16] = 1, "");
  Store::Give(const_cast<unsigned char*>(block), 16);
  EXPECT_DEATH(block[0] = 1, "");

  const std::size_t bytes[2] = {5, 3};
  unsigned char* texts[2];
  TakeRecordWithTexts<std::uint64_t>(store, bytes, texts);
  volatile unsigned char* first = texts[0];
  first[4] = 1;
  EXPECT_DEATH(first[5] = 1, "");
}

// A record made with its texts has them one after the other, in order, and
// no block for a text of size 0; the next record follows the one before, as
// the texts take no room among the records. Across chunks too, each block
// keeps its bytes.
TEST(StoreTest, ARecordWithItsTexts) {
  struct Record {
    std::uint64_t a, b, c;
  };
  Store store;
  unsigned char* texts[2];
  const std::size_t both[2] = {5, 3};
  auto* record = reinterpret_cast<unsigned char*>(TakeRecordWithTexts<Record>(store, both, texts));
  EXPECT_EQ(texts[1], texts[0] + 5 + hints::kRedZone);
  const std::size_t second[2] = {0, 3};
  auto* next = reinterpret_cast<unsigned char*>(TakeRecordWithTexts<Record>(store, second, texts));
  EXPECT_EQ(next, record + sizeof(Record) + hints::kRedZone);
  EXPECT_EQ(texts[0], nullptr);
  EXPECT_NE(texts[1], nullptr);

  struct Block {
    unsigned char* at;
    std::size_t size;
  };
  std::vector<Block> blocks;
  const std::size_t sizes[] = {0, 1, 5, 9, 17, 300, 70000};
  for (int round = 0; round < 400; ++round) {
    const std::size_t bytes[2] = {sizes[round % 7], sizes[(round / 7) % 7]};
    auto* made = TakeRecordWithTexts<Record>(store, bytes, texts);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(made) % 8, 0u) << round;
    const std::size_t first = blocks.size();
    blocks.push_back({reinterpret_cast<unsigned char*>(made), sizeof(Record)});
    for (int k = 0; k < 2; ++k) {
      ASSERT_EQ(texts[k] == nullptr, bytes[k] == 0) << round;
      if (texts[k] != nullptr) blocks.push_back({texts[k], bytes[k]});
    }
    for (std::size_t i = first; i < blocks.size(); ++i) {
      std::memset(blocks[i].at, static_cast<int>(i & 0xff), blocks[i].size);
    }
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    ASSERT_EQ(blocks[i].at[0], i & 0xff) << i;
    ASSERT_EQ(blocks[i].at[blocks[i].size - 1], i & 0xff) << i;
  }
}

// Records taken together lie one after the other, aligned, and so do their
// texts, in order; where the room runs out they come apart, and still each
// keeps its bytes. Texts of size 0 get no block.
TEST(StoreTest, BlocksTakenTogether) {
  Store store;
  store.Take(8);  // the first chunk
  const std::size_t records[2] = {24, 32};
  void* made[2];
  const std::size_t both[2] = {3, 9};
  unsigned char* texts[2];
  ASSERT_TRUE(store.TakeWithTexts(records, made, both, texts));
  EXPECT_EQ(static_cast<unsigned char*>(made[1]),
            static_cast<unsigned char*>(made[0]) + 24 + hints::kRedZone);
  EXPECT_EQ(texts[1], texts[0] + 3 + hints::kRedZone);
  EXPECT_EQ(texts[1] == texts[0] + 3, Store::kTextsAdjoin);
  const std::size_t second[2] = {4, 0};
  ASSERT_TRUE(store.TakeTogether(records, made, second, texts));
  EXPECT_EQ(texts[1], nullptr);

  std::mt19937 random(5);
  bool cameApart = false;
  std::vector<std::pair<unsigned char*, std::size_t>> blocks;
  for (int round = 0; round < 20000; ++round) {
    const std::size_t sizes[2] = {1 + random() % 40, 1 + random() % 300};
    cameApart |= !store.TakeWithTexts(records, made, sizes, texts);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(made[k]) % 8, 0u);
      blocks.emplace_back(static_cast<unsigned char*>(made[k]), records[k]);
      blocks.emplace_back(texts[k], sizes[k]);
    }
    for (std::size_t i = blocks.size() - 4; i < blocks.size(); ++i) {
      std::memset(blocks[i].first, static_cast<int>(i & 0xff), blocks[i].second);
    }
  }
  EXPECT_TRUE(cameApart);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    ASSERT_EQ(blocks[i].first[0], i & 0xff) << i;
    ASSERT_EQ(blocks[i].first[blocks[i].second - 1], i & 0xff) << i;
  }
}

TEST(StoreTest, AfterTrimmingTheStoreGoesOnCarving) {
  Store store;
  auto* first = static_cast<unsigned char*>(store.Take(100));
  std::memset(first, 0x5a, 100);
  store.Trim();
  EXPECT_EQ(first[99], 0x5a);  // what was taken stays
  auto* next = static_cast<unsigned char*>(store.Take(100000));
  std::memset(next, 0xa5, 100000);
  EXPECT_EQ(next[99999], 0xa5);
  EXPECT_EQ(first[0], 0x5a);
}

TEST(StoreTest, ContainersOnAStore) {
  Store store;
  std::vector<std::uint64_t, StoreAllocator<std::uint64_t>> values{
      StoreAllocator<std::uint64_t>(&store)};
  for (std::uint64_t i = 0; i < 100000; ++i) values.push_back(i * i);
  for (std::uint64_t i = 0; i < 100000; i += 999) EXPECT_EQ(values[i], i * i);
}

// A text carved from a store reads like any other; a change of its length
// moves it to the heap with its characters; copies and swaps behave as for
// heap texts.
TEST(StoredTextTest, BehavesAsAHeapText) {
  Store store;
  TString s;
  s.AssignIn(store, reinterpret_cast<const unsigned char*>("U12"), 3);
  EXPECT_TRUE(s.stored);
  EXPECT_EQ(Str(s), "U12");
  EXPECT_EQ(s.Pos('2'), 2);
  TString copy(s);
  EXPECT_FALSE(copy.stored);
  EXPECT_EQ(Str(copy), "U12");
  s.MakeUpChar('X', '1');  // in place: stays in the store
  EXPECT_TRUE(s.stored);
  EXPECT_EQ(Str(s), "UX2");
  s += "/14";
  EXPECT_FALSE(s.stored);
  EXPECT_EQ(Str(s), "UX2/14");
  TString other;
  other.AssignIn(store, reinterpret_cast<const unsigned char*>("AB"), 2);
  TString empty;
  empty.Change(other);
  EXPECT_TRUE(empty.stored);
  EXPECT_FALSE(other.stored);
  EXPECT_EQ(Str(empty), "AB");
  EXPECT_EQ(other.Length(), 0);
  empty.Delete(0, 1);
  EXPECT_FALSE(empty.stored);
  EXPECT_EQ(Str(empty), "B");
  TString none;
  none.AssignIn(store, nullptr, 0);
  EXPECT_FALSE(none.stored);
  EXPECT_EQ(none.Length(), 0);
}

TEST(StoredListTest, NodesFromAStoreWalkInOrder) {
  Store store;
  AList list;
  list.UseStore(&store);
  EXPECT_EQ(list.NodeStore(), &store);
  int items[5] = {0, 1, 2, 3, 4};
  for (int& item : items) list.Add(&item);
  list.Remove(static_cast<std::int16_t>(2));
  list.Insert(0, &items[2]);
  std::vector<int> seen;
  list.ForEach([&seen](void* obj) { seen.push_back(*static_cast<int*>(obj)); });
  EXPECT_EQ(seen, (std::vector<int>{2, 0, 1, 3, 4}));
  list.ForEachSlot([&items](void*& slot) { slot = &items[4]; });
  EXPECT_EQ(list[0], &items[4]);
  EXPECT_EQ(list.Clear(), 5);
}

}  // namespace
}  // namespace vardelk
