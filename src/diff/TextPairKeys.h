#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/PinKey.h"
#include "support/TString.h"

namespace vardelk {

// Distinct pairs of texts, such as the device and namepin of a pin or the
// reference and value of a component entry, each named by a number, its key:
// two pairs get the same key exactly when both texts are equal byte for byte,
// each up to its first zero byte (as the comparison takes texts). Keys are
// given out from 0 in the order in which pairs are first seen. The table
// hashes under a secret of its own, chosen afresh for each table, so that no
// file can make its texts collide.
class TextPairKeys {
 public:
  static constexpr std::uint32_t kNone = 0xffffffffu;

  TextPairKeys();

  // The key of (first, second); a new key when no equal pair was seen. The
  // texts must outlive the table.
  std::uint32_t Intern(const TString& first, const TString& second);
  // The key of (first, second), or kNone when no equal pair was seen.
  std::uint32_t Find(const TString& first, const TString& second) const;
  // The texts first seen with `key`.
  const TString& First(std::uint32_t key) const { return *pairs_[key].first; }
  const TString& Second(std::uint32_t key) const { return *pairs_[key].second; }
  std::uint32_t Count() const { return static_cast<std::uint32_t>(pairs_.size()); }

 private:
  struct Slot {
    std::uint64_t hash;
    std::uint32_t key;  // kNone for an empty slot
  };
  struct Pair {
    const TString* first;
    const TString* second;
  };
  std::uint64_t Hash(const TString& first, const TString& second) const;
  // The slot of a pair equal to (first, second), or the empty slot where it
  // would go.
  std::size_t SlotOf(const TString& first, const TString& second, std::uint64_t hash) const;
  void Grow();

  std::uint64_t secret_[2];
  std::vector<Slot> slots_;
  std::size_t mask_;
  std::vector<Pair> pairs_;
};

// Whether two texts are equal as the comparison takes them: byte for byte, up
// to the first zero byte of each (TextOrder, of model/PinKey.h, orders them).
bool SameText(const TString& a, const TString& b);

}  // namespace vardelk
