#include "formats/SexprScanner.h"

#include "model/Netlist.h"
#include "support/Limits.h"

namespace vardelk {

namespace {

constexpr bool IsSpace(unsigned char c) { return c <= 0x20; }

// The bytes that end a bare atom, and those that end a run of a quoted one.
struct ByteTables {
  bool bareStops[256] = {};
  bool quotedStops[256] = {};
  unsigned char upper[256] = {};
  constexpr ByteTables() {
    for (int i = 0; i < 256; ++i) {
      const auto c = static_cast<unsigned char>(i);
      bareStops[i] = IsSpace(c) || c == '(' || c == ')' || c == '"';
      quotedStops[i] = c == '"' || c == '\\';
      upper[i] = c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
    }
  }
};
constexpr ByteTables kBytes;

// The character of a one-letter escape, or -1 for none.
int EscapedCharacter(unsigned char c) {
  switch (c) {
    case '"':
    case '\\':
      return c;
    case 'a':
      return 0x07;
    case 'b':
      return 0x08;
    case 'f':
      return 0x0C;
    case 'n':
      return 0x0A;
    case 'r':
      return 0x0D;
    case 't':
      return 0x09;
    case 'v':
      return 0x0B;
    default:
      return -1;
  }
}

// The value of a digit of base 8 or 16, or -1 when it is none.
int DigitOf(unsigned char c, unsigned base) {
  if (c >= '0' && c <= '7') return c - '0';
  if (base == 8) return -1;
  if (c >= '8' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

SexprScanner::SexprScanner(TextIn& in)
    : in_(in),
      block_(new unsigned char[TextIn::kIntoFront + TextIn::kIntoRoom]),
      atom_(new unsigned char[kMaxStringLength]),
      fault_(kNoFault) {}

bool SexprScanner::Fill() {
  if (ended_) return false;
  unsigned char* start = nullptr;
  const std::size_t got = in_.TakeBlockInto(block_.get() + TextIn::kIntoFront, &start);
  if (got == 0) {
    ended_ = true;
    return false;
  }
  at_ = start;
  end_ = start + got;
  return true;
}

SexprScanner::Token SexprScanner::Broken(std::int16_t fault) {
  fault_ = fault;
  ended_ = true;
  at_ = end_;
  return kBroken;
}

SexprScanner::Token SexprScanner::Next() {
  if (fault_ != kNoFault) return kBroken;
  for (;;) {
    while (at_ < end_ && IsSpace(*at_)) ++at_;
    if (at_ < end_) break;
    if (!Fill()) return kEnd;
  }
  switch (*at_) {
    case '(':
      ++at_;
      return kOpen;
    case ')':
      ++at_;
      return kClose;
    case '"':
      ++at_;
      return QuotedAtom();
    default:
      return BareAtom();
  }
}

bool SexprScanner::TakeRun(const bool (&stops)[256]) {
  unsigned char* const atom = atom_.get();
  std::size_t length = length_;
  const unsigned char* at = at_;
  for (; at < end_ && !stops[*at]; ++at) {
    if (length == kMaxStringLength) return false;
    atom[length++] = kBytes.upper[*at];
  }
  at_ = at;
  length_ = static_cast<std::uint16_t>(length);
  return true;
}

bool SexprScanner::Put(unsigned char c) {
  if (length_ == kMaxStringLength) return false;
  atom_[length_++] = kBytes.upper[c];
  return true;
}

// A bare atom ends at the first byte that cannot be part of it, or at the end
// of the stream.
SexprScanner::Token SexprScanner::BareAtom() {
  length_ = 0;
  do {
    if (!TakeRun(kBytes.bareStops)) return Broken(kKicadAtomTooLong);
  } while (at_ == end_ && Fill());
  return kAtom;
}

SexprScanner::Token SexprScanner::QuotedAtom() {
  length_ = 0;
  for (;;) {
    if (!Ahead()) return Broken(kKicadUnterminated);
    if (!TakeRun(kBytes.quotedStops)) return Broken(kKicadAtomTooLong);
    if (at_ == end_) continue;
    if (*at_++ == '"') return kAtom;
    if (!TakeEscape()) return kBroken;
  }
}

unsigned SexprScanner::DigitsValue(unsigned value, unsigned base, int most) {
  for (int i = 0; i < most && Ahead(); ++i) {
    const int digit = DigitOf(*at_, base);
    if (digit < 0) break;
    value = value * base + static_cast<unsigned>(digit);
    ++at_;
  }
  return value;
}

bool SexprScanner::TakeEscape() {
  if (!Ahead()) {
    Broken(kKicadUnterminated);
    return false;
  }
  const unsigned char c = *at_++;
  bool fits = true;
  const int character = EscapedCharacter(c);
  if (character >= 0) {
    fits = Put(static_cast<unsigned char>(character));
  } else if (c >= '0' && c <= '7') {
    fits = Put(static_cast<unsigned char>(DigitsValue(static_cast<unsigned>(c - '0'), 8, 2)));
  } else if (c == 'x' && Ahead() && DigitOf(*at_, 16) >= 0) {
    fits = Put(static_cast<unsigned char>(DigitsValue(0, 16, 2)));
  } else if (c != '\n') {
    fits = Put('\\') && Put(c);
  }
  if (!fits) Broken(kKicadAtomTooLong);
  return fits;
}

}  // namespace vardelk
