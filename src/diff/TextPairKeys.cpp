#include "diff/TextPairKeys.h"

#include <chrono>
#include <cstring>

#include "model/HashMix.h"
#include "platform/RandomSource.h"

namespace vardelk {

namespace {

constexpr std::size_t kFirstSlots = 1024;

std::uint64_t HashText(std::uint64_t h, const TString& t) {
  const unsigned char* s = t.string;
  std::size_t n = TextLength(t);
  const std::uint64_t length = n;
  for (; n >= 8; s += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, s, 8);
    h = Mix(h ^ word);
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, s, n);
  return Mix(h ^ tail ^ (length << 48));
}

// A secret from the host's random source; from the clock and this run's
// addresses when it has none.
void FreshSecret(std::uint64_t (&secret)[2]) {
  unsigned char bytes[16];
  if (HostRandomBytes(bytes, sizeof bytes)) {
    std::memcpy(secret, bytes, sizeof bytes);
    return;
  }
  const auto ticks =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  secret[0] = Mix(ticks ^ reinterpret_cast<std::uintptr_t>(&secret));
  secret[1] = Mix(secret[0] ^ reinterpret_cast<std::uintptr_t>(&FreshSecret));
}

}  // namespace

bool SameText(const TString& a, const TString& b) {
  const std::size_t n = TextLength(a);
  return n == TextLength(b) && std::memcmp(a.string, b.string, n) == 0;
}

TextPairKeys::TextPairKeys() : slots_(kFirstSlots, Slot{0, kNone}), mask_(kFirstSlots - 1) {
  FreshSecret(secret_);
}

std::uint64_t TextPairKeys::Hash(const TString& first, const TString& second) const {
  return HashText(HashText(secret_[0], first), second) ^ secret_[1];
}

std::size_t TextPairKeys::SlotOf(const TString& first, const TString& second,
                                 std::uint64_t hash) const {
  for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
    const Slot& slot = slots_[at];
    if (slot.key == kNone) return at;
    const Pair& pair = pairs_[slot.key];
    if (slot.hash == hash && SameText(*pair.first, first) && SameText(*pair.second, second)) {
      return at;
    }
  }
}

std::uint32_t TextPairKeys::Find(const TString& first, const TString& second) const {
  return slots_[SlotOf(first, second, Hash(first, second))].key;
}

std::uint32_t TextPairKeys::Intern(const TString& first, const TString& second) {
  const std::uint64_t hash = Hash(first, second);
  Slot& slot = slots_[SlotOf(first, second, hash)];
  if (slot.key != kNone) return slot.key;
  const auto key = static_cast<std::uint32_t>(pairs_.size());
  slot = Slot{hash, key};
  pairs_.push_back(Pair{&first, &second});
  if (2 * pairs_.size() > slots_.size()) Grow();
  return key;
}

void TextPairKeys::Grow() {
  std::vector<Slot> old(2 * slots_.size(), Slot{0, kNone});
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.key == kNone) continue;
    std::size_t at = slot.hash & mask_;
    while (slots_[at].key != kNone) at = (at + 1) & mask_;
    slots_[at] = slot;
  }
}

}  // namespace vardelk
