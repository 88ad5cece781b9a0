#include "model/MatchingKey.h"

#include <chrono>
#include <cstring>

#include "model/HashMix.h"
#include "platform/RandomSource.h"

namespace vardelk {

namespace {

std::uint64_t HashBytes(std::uint64_t h, const unsigned char* s, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, s + i, 8);
    h = Mix(h ^ word);
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, s + i, n - i);
  return Mix(h ^ tail ^ (std::uint64_t{n} << 48));
}

// The hash of a pin's whole key under the secret.
std::uint64_t KeyHash(const PinKey& key, const MatchingKey& secret) {
  if (!IsLongKey(key)) return Mix(key.high ^ secret.k0 ^ Mix(key.low ^ secret.k1));
  const pin& p = *key.p;
  const std::uint64_t seed = 0x9e3779b97f4a7c15ULL ^ secret.k0;
  const std::uint64_t device = HashBytes(seed, p.device.string, TextLength(p.device));
  return HashBytes(device, p.namepin.string, TextLength(p.namepin)) ^ secret.k1;
}

}  // namespace

// A sum, so that the order of the pins does not count.
std::uint64_t MultisetHash(const PinKey* keys, std::size_t count, const MatchingKey& secret) {
  std::uint64_t sum = count;
  for (std::size_t k = 0; k < count; ++k) sum += KeyHash(keys[k], secret);
  return secret.oneSlot ? 0 : Mix(sum ^ secret.k1);
}

// When the host has no random source, a key from the clock and from where the
// host placed this run's stack and code.
MatchingKey FreshMatchingKey() {
  unsigned char bytes[16];
  MatchingKey key;
  if (HostRandomBytes(bytes, sizeof bytes)) {
    std::memcpy(&key.k0, bytes, 8);
    std::memcpy(&key.k1, bytes + 8, 8);
    return key;
  }
  const auto ticks =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  key.k0 = Mix(ticks ^ reinterpret_cast<std::uintptr_t>(&key));
  key.k1 = Mix(key.k0 ^ reinterpret_cast<std::uintptr_t>(&FreshMatchingKey));
  return key;
}

}  // namespace vardelk
