#include "Colliding.h"

#include <cstring>
#include <vector>

#include "Random.h"
#include "model/Circuit.h"
#include "model/Comparison.h"
#include "model/HashMix.h"
#include "model/Pin.h"

namespace vardelk::bench {

namespace {

// The inverse of an odd multiplier modulo 2^64.
std::uint64_t InverseOf(std::uint64_t odd) {
  std::uint64_t inverse = odd;  // Newton's iteration doubles the good bits
  for (int i = 0; i < 5; ++i) inverse *= 2 - odd * inverse;
  return inverse;
}

std::uint64_t UndoShift(std::uint64_t x, int shift) {
  std::uint64_t y = x;
  for (int s = shift; s < 64; s += shift) y = x ^ (y >> shift);
  return y;
}

// The inverse of the matching's mixer, Mix of model/HashMix.h.
std::uint64_t Unmix(std::uint64_t x) {
  x = UndoShift(x, kMixShift3);
  x *= InverseOf(kMixMultiplier2);
  x = UndoShift(x, kMixShift2);
  x *= InverseOf(kMixMultiplier1);
  return UndoShift(x, kMixShift1);
}

// Bytes a pin text may hold in an ALT file that the reader gives back as they
// are: no control byte, separator, comment, "=", "/", lower-case letter or 0xFF.
bool Usable(unsigned char c) {
  if (c < 0x21 || c == 0x7F || c == 0xFF) return false;
  if (c >= 'a' && c <= 'z') return false;
  return std::strchr(",;%=/", c) == nullptr;
}

unsigned char UsableByte(Random& random) {
  for (;;) {
    const auto c = static_cast<unsigned char>(random.Below(256));
    if (Usable(c)) return c;
  }
}

// A pin of a 10-byte device and a 4-byte namepin: its key, device, zero byte
// and namepin, fills the whole 15-byte head, whose last byte is the length.
constexpr int kDevice = 10;
constexpr int kName = 4;

struct Token {
  unsigned char device[kDevice];
  unsigned char name[kName];
  std::string Text() const {
    return std::string(reinterpret_cast<const char*>(device), kDevice) + "/" +
           std::string(reinterpret_cast<const char*>(name), kName);
  }
};

std::uint64_t BigEndianLow(const Token& t) {
  const unsigned char b[8] = {t.device[8], t.device[9], 0,         t.name[0],
                              t.name[1],   t.name[2],   t.name[3], kDevice + 1 + kName};
  std::uint64_t v = 0;
  for (unsigned char c : b) v = (v << 8) | c;
  return v;
}

// A token whose pin hash under the zero key is `hash`: the zero key hashes a
// short key as Mix(high ^ Mix(low)), so the free bytes of `low` are drawn and
// `high` is solved for, until its bytes are usable.
Token TokenWithHash(std::uint64_t hash, Random& random) {
  const std::uint64_t x = Unmix(hash);
  for (;;) {
    Token t;
    t.device[8] = UsableByte(random);
    t.device[9] = UsableByte(random);
    for (unsigned char& c : t.name) c = UsableByte(random);
    const std::uint64_t high = x ^ Mix(BigEndianLow(t));
    bool usable = true;
    for (int i = 0; i < 8 && usable; ++i) {
      t.device[i] = static_cast<unsigned char>(high >> (56 - 8 * i));
      usable = Usable(t.device[i]);
    }
    if (usable) return t;
  }
}

Token RandomToken(Random& random) {
  Token t;
  for (unsigned char& c : t.device) c = UsableByte(random);
  for (unsigned char& c : t.name) c = UsableByte(random);
  return t;
}

std::uint64_t PinHash(const std::string& token, const MatchingKey& key) {
  circuit net;
  net.Items.Add(CreatePin(TString(token.c_str())));
  // A net of one pin hashes to Mix(1 + pin hash).
  return Unmix(NetHash(net, key)) - 1;
}

}  // namespace

CollidingPair MakeCollidingPair(int nets, std::uint64_t seed, bool colliding) {
  Random random(seed);
  const MatchingKey zero;
  CollidingPair pair;
  pair.first = "NETS\n";
  std::vector<std::string> lines;
  for (int i = 0; i < nets; ++i) {
    const std::string plain = "P" + std::to_string(i) + "/1";
    Token crafted;
    if (colliding) {
      // The net hash Mix(2 + h1 + h2) is to end in 16 zero bits.
      const std::uint64_t target = Unmix(random.Next() << 16);
      crafted = TokenWithHash(target - 2 - PinHash(plain, zero), random);
    } else {
      crafted = RandomToken(random);
    }
    const std::string name = "N" + std::to_string(i);
    pair.first += name + " = " + plain + " , " + crafted.Text() + ";\n";
    lines.push_back("M" + std::to_string(i) + " = " + crafted.Text() + " , " + plain + ";\n");
  }
  pair.second = "NETS\n";
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) pair.second += *line;
  return pair;
}

}  // namespace vardelk::bench
