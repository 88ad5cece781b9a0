#include "diff/TextPairKeys.h"

#include <chrono>
#include <cstring>

#include "model/HashMix.h"
#include "platform/RandomSource.h"

namespace vardelk {

namespace {

constexpr std::size_t kFewestSlots = 1024;
constexpr unsigned kHeadBytes = 16;
constexpr unsigned kPairBytes = TextPairKeys::kHeadPairBytes;

std::uint64_t BigEndian(const unsigned char* b) {
  std::uint64_t v;
  std::memcpy(&v, b, 8);
  return __builtin_bswap64(v);
}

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

// Copies text t into head[at, kPairBytes) and returns its length.
std::size_t CopyText(const TString& t, unsigned char* head, std::size_t at) {
  const std::size_t n = TextLength(t);
  if (at < kPairBytes) std::memcpy(head + at, t.string, n < kPairBytes - at ? n : kPairBytes - at);
  return n;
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

TextPairKeys::TextPairKeys()
    : slots_(kFewestSlots, Slot{kNone, 0}, StoreAllocator<Slot>(&store_)),
      mask_(kFewestSlots - 1),
      pairs_(StoreAllocator<Pair>(&store_)),
      heads_(StoreAllocator<Head>(&store_)) {
  FreshSecret(secret_);
}

void TextPairKeys::Reserve(std::size_t expected) {
  std::size_t slots = kFewestSlots;
  while (slots < 2 * expected) slots *= 2;
  if (slots > slots_.size()) {
    slots_.assign(slots, Slot{kNone, 0});
    mask_ = slots - 1;
  }
  pairs_.reserve(expected);
  heads_.reserve(expected);
}

TextPairKeys::Head TextPairKeys::HeadOf(const TString& first, const TString& second) {
  unsigned char bytes[kHeadBytes] = {};
  const std::size_t a = CopyText(first, bytes, 0);
  // The zero byte between the two texts is in the head already.
  const std::size_t length = a + 1 + CopyText(second, bytes, a + 1);
  bytes[kPairBytes] = length > kPairBytes ? kLongPair : static_cast<unsigned char>(length);
  return Head{BigEndian(bytes), BigEndian(bytes + 8)};
}

std::uint64_t TextPairKeys::Hash(const Head& head, const TString& first,
                                 const TString& second) const {
  if (!head.Long()) return Mix(head.high ^ secret_[0] ^ Mix(head.low ^ secret_[1]));
  return HashText(HashText(secret_[0], first), second) ^ secret_[1];
}

std::size_t TextPairKeys::SlotOf(const Head& head, std::uint64_t hash, const TString& first,
                                 const TString& second) const {
  const auto check = static_cast<std::uint32_t>(hash >> 32);
  for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
    const Slot& slot = slots_[at];
    if (slot.key == kNone) return at;
    if (slot.check != check || !(heads_[slot.key] == head)) continue;
    const Pair& pair = pairs_[slot.key];
    if (!head.Long() || (SameText(*pair.first, first) && SameText(*pair.second, second))) {
      return at;
    }
  }
}

std::uint32_t TextPairKeys::Find(const TString& first, const TString& second) const {
  const Head head = HeadOf(first, second);
  return slots_[SlotOf(head, Hash(head, first, second), first, second)].key;
}

std::uint32_t TextPairKeys::Intern(const TString& first, const TString& second) {
  const Head head = HeadOf(first, second);
  return InternHashed(head, Hash(head, first, second), first, second);
}

std::uint32_t TextPairKeys::InternHashed(const Head& head, std::uint64_t hash, const TString& first,
                                         const TString& second) {
  Slot& slot = slots_[SlotOf(head, hash, first, second)];
  if (slot.key != kNone) return slot.key;
  const auto key = static_cast<std::uint32_t>(pairs_.size());
  slot = Slot{key, static_cast<std::uint32_t>(hash >> 32)};
  pairs_.push_back(Pair{&first, &second});
  heads_.push_back(head);
  if (2 * pairs_.size() > slots_.size()) Grow();
  return key;
}

void TextPairKeys::Grow() {
  Table<Slot> old(2 * slots_.size(), Slot{kNone, 0}, StoreAllocator<Slot>(&store_));
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.key == kNone) continue;
    const Pair& pair = pairs_[slot.key];
    std::size_t at = Hash(heads_[slot.key], *pair.first, *pair.second) & mask_;
    while (slots_[at].key != kNone) at = (at + 1) & mask_;
    slots_[at] = slot;
  }
}

}  // namespace vardelk
