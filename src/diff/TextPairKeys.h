#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/PinKey.h"
#include "support/Store.h"
#include "support/TString.h"

namespace vardelk {

// Distinct pairs of texts, such as the device and namepin of a pin or the
// reference and value of a component entry, each named by a number, its key:
// two pairs get the same key exactly when both texts are equal byte for byte,
// each up to its first zero byte (as the comparison takes texts). Keys are
// given out from 0 in the order in which pairs are first seen. The table
// hashes under a secret of its own, chosen afresh for each table, so that no
// file can make its texts collide.
//
// A slot is a key and 32 bits of its hash; each key has the head of its pair
// beside it: the first 15 bytes of the first text, a zero byte and the second
// text, and the length of that. So most pairs are told apart, and found
// equal, without a look at their texts. The tables lie in a store of their
// own, on the host's large pages where it has them.
class TextPairKeys {
 public:
  static constexpr std::uint32_t kNone = 0xffffffffu;

  TextPairKeys();
  TextPairKeys(const TextPairKeys&) = delete;
  TextPairKeys& operator=(const TextPairKeys&) = delete;

  // Makes room for `expected` pairs, so that the table need not grow; only
  // while it is empty.
  void Reserve(std::size_t expected);

  // The key of (first, second); a new key when no equal pair was seen. The
  // texts must outlive the table.
  std::uint32_t Intern(const TString& first, const TString& second);
  // The head of a pair, as a big-endian number of 128 bits: the pair's
  // first kHeadPairBytes bytes (the first text, a zero byte, the second
  // text), padded with zeros, and then its length, or kLongPair for more.
  // Laid out as the head of the comparison's PinKey, so that a pin's key
  // gives it.
  static constexpr unsigned kHeadPairBytes = kKeyBytes;
  static constexpr unsigned char kLongPair = kLongKey;
  struct Head {
    std::uint64_t high;
    std::uint64_t low;
    bool operator==(const Head& other) const { return high == other.high && low == other.low; }
    bool Long() const { return (low & 0xff) == kLongPair; }
  };
  static Head HeadOf(const TString& first, const TString& second);
  // A pair with its head.
  struct HeadedPair {
    Head head;
    const TString* first;
    const TString* second;
  };
  // Intern for the `count` pairs that `cursor` gives (Get() the pair at
  // hand, Next() to the next), into keys[0, count); the slots of the pairs to
  // come are asked for from memory a few pairs ahead.
  template <typename Cursor>
  void InternEach(Cursor cursor, std::size_t count, std::uint32_t* keys);
  // The key of (first, second), or kNone when no equal pair was seen.
  std::uint32_t Find(const TString& first, const TString& second) const;
  // The texts first seen with `key`.
  const TString& First(std::uint32_t key) const { return *pairs_[key].first; }
  const TString& Second(std::uint32_t key) const { return *pairs_[key].second; }
  std::uint32_t Count() const { return static_cast<std::uint32_t>(pairs_.size()); }

 private:
  struct Slot {
    std::uint32_t key;    // kNone for an empty slot
    std::uint32_t check;  // the high 32 bits of the key's hash
  };
  struct Pair {
    const TString* first;
    const TString* second;
  };
  template <typename T>
  using Table = std::vector<T, StoreAllocator<T>>;

  std::uint64_t Hash(const Head& head, const TString& first, const TString& second) const;
  // The slot of a pair equal to (first, second), or the empty slot where it
  // would go.
  std::size_t SlotOf(const Head& head, std::uint64_t hash, const TString& first,
                     const TString& second) const;
  std::uint32_t InternHashed(const Head& head, std::uint64_t hash, const TString& first,
                             const TString& second);
  void PrefetchSlot(std::uint64_t hash) const { __builtin_prefetch(&slots_[hash & mask_]); }
  void Grow();

  std::uint64_t secret_[2];
  Store store_;
  Table<Slot> slots_;
  std::size_t mask_;
  Table<Pair> pairs_;
  Table<Head> heads_;  // of each key
};

template <typename Cursor>
void TextPairKeys::InternEach(Cursor cursor, std::size_t count, std::uint32_t* keys) {
  constexpr std::size_t kAhead = 8;
  HeadedPair pairs[kAhead];
  std::uint64_t hashes[kAhead];
  const auto prepare = [&](std::size_t i) {
    pairs[i % kAhead] = cursor.Get();
    cursor.Next();
    const HeadedPair& pair = pairs[i % kAhead];
    hashes[i % kAhead] = Hash(pair.head, *pair.first, *pair.second);
    PrefetchSlot(hashes[i % kAhead]);
  };
  for (std::size_t i = 0; i < kAhead && i < count; ++i) prepare(i);
  for (std::size_t i = 0; i < count; ++i) {
    const HeadedPair pair = pairs[i % kAhead];
    keys[i] = InternHashed(pair.head, hashes[i % kAhead], *pair.first, *pair.second);
    if (i + kAhead < count) prepare(i + kAhead);
  }
}

// Whether two texts are equal as the comparison takes them: byte for byte, up
// to the first zero byte of each (TextOrder, of model/PinKey.h, orders them).
bool SameText(const TString& a, const TString& b);

}  // namespace vardelk
