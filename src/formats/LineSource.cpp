#include "formats/LineSource.h"

#include <cstdint>
#include <cstring>

#include "formats/ShortLine.h"
#include "model/Pin.h"
#include "support/SixteenBytes.h"

namespace vardelk {

namespace {

// A line of any length, its comment cut and its letters upper-cased in place;
// returns the length left.
std::uint16_t PreparedLength(unsigned char* line, std::uint16_t length) {
  const void* comment = std::memchr(line, '%', length);
  if (comment != nullptr) {
    length = static_cast<std::uint16_t>(static_cast<const unsigned char*>(comment) - line);
  }
  UpperCase(line, length);
  return length;
}

// What a byte is to the preparing of a line: its upper case, and whether
// the pass that copies the line stops at it (a line feed, "%" or a zero byte).
struct LineBytes {
  unsigned char upper[256] = {};
  bool stops[256] = {};
  constexpr LineBytes() : upper(), stops() {
    for (int c = 0; c < 256; ++c) upper[c] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c) upper[c] = static_cast<unsigned char>(c - 'a' + 'A');
    stops[static_cast<unsigned char>('\n')] = true;
    stops[static_cast<unsigned char>('%')] = true;
    stops[0] = true;
  }
};
constexpr LineBytes kLineBytes;

// The end of the line whose comment starts at text[i]: the number of
// characters up to and including its line feed; 0 when a zero byte comes
// first or there is no line feed before `held`.
std::size_t PastComment(const unsigned char* text, std::size_t i, std::size_t held) {
  for (; i < held; ++i) {
    if (text[i] == '\n') return i + 1;
    if (text[i] == 0) return 0;
  }
  return 0;
}

// The characters a common line takes, its line feed included, when its text
// stops at text[stop] (a line feed, "%" or a zero byte); 0 when it is no
// common line.
std::size_t TakenTo(const unsigned char* text, std::size_t stop, std::size_t held) {
  if (text[stop] == '\n') return stop + 1;
  if (text[stop] == '%') return PastComment(text, stop + 1, held);
  return 0;
}

// A short line (see ShortLine) with no blank, "%" or zero byte before its line
// feed is prepared by upper-casing it whole; `to` has room for its 16 bytes.
bool IsPlainShortLine(const ShortLine& line) {
  static constexpr unsigned char kNotPlain[] = {' ', '%', 0};
  return line.Found() && line.Of(kNotPlain) == 0;
}

// The line at the start of text[0, held) when it has no blank, "%" or zero
// byte before its line feed, upper-cased into `to` sixteen bytes at a time as
// far as the bytes held go (`to` has room for all of them): the number of
// characters it takes, its line feed included, with *kept set to its length;
// 0 for any other line. Kept out of line, for the long lines it is for.
__attribute__((noinline)) std::size_t PreparePlainLine(const unsigned char* text, std::size_t held,
                                                       unsigned char* to, std::uint16_t* kept) {
  static constexpr unsigned char kStops[] = {'\n', ' ', '%', 0};
  for (std::size_t i = 0; i + SixteenBytes::kCount <= held; i += SixteenBytes::kCount) {
    const SixteenBytes bytes(text + i);
    bytes.PutUpper(to + i);
    const std::uint32_t stops = bytes.Of(kStops);
    if (stops == 0) continue;
    const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(stops));
    if (text[at] != '\n') return 0;
    *kept = static_cast<std::uint16_t>(at);
    return at + 1;
  }
  return 0;
}

// Prepares the common line at the start of text[0, held) into `to` in one
// pass, its blanks left out: returns the number of characters it takes, its
// line feed included, and sets *kept to the length of its prepared text; 0
// when text does not start with a common line.
std::size_t PrepareCommonLine(const unsigned char* text, std::size_t held, unsigned char* to,
                              std::uint16_t* kept) {
  if (held >= ShortLine::kWidth) {
    const ShortLine line(text);
    if (IsPlainShortLine(line)) {
      line.PutUpper(to);
      *kept = line.Length();
      return line.Length() + std::size_t{1};
    }
  }
  if (held >= 2 * ShortLine::kWidth) {
    const std::size_t taken = PreparePlainLine(text, held, to, kept);
    if (taken != 0) return taken;
  }
  std::size_t i = 0;
  std::size_t w = 0;
  for (; i < held; ++i) {
    const unsigned char c = text[i];
    if (kLineBytes.stops[c]) break;
    to[w] = kLineBytes.upper[c];
    w += c == ' ' ? 0 : 1;
  }
  if (i == held) return 0;
  *kept = static_cast<std::uint16_t>(w);
  return TakenTo(text, i, held);
}

// PrepareLineInPlace for a line whose first `from` characters (a multiple
// of sixteen) are prepared and hold no line feed, "%" or zero byte.
std::size_t PrepareRestInPlace(unsigned char* text, std::size_t held, std::size_t from,
                               std::uint16_t* kept) {
  static constexpr unsigned char kStops[] = {'\n', '%', 0};
  for (std::size_t i = from; i + SixteenBytes::kCount <= held; i += SixteenBytes::kCount) {
    const SixteenBytes bytes(text + i);
    bytes.PutUpper(text + i);
    const std::uint32_t stops = bytes.Of(kStops);
    if (stops == 0) continue;
    const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(stops));
    *kept = static_cast<std::uint16_t>(at);
    return TakenTo(text, at, held);
  }
  return 0;
}

// Prepares the common line at the start of text[0, held) where it stands, in
// one pass sixteen bytes at a time: returns the number of characters it
// takes, its line feed included, and sets *kept to the length of its
// prepared text; 0 when text does not start with a common line whose line
// feed is found that way. The bytes after its end in the last sixteen are
// upper-cased too, which changes nothing: they are a comment, dropped text,
// or lines that are upper-cased when they are read.
std::size_t PrepareLineInPlace(unsigned char* text, std::size_t held, std::uint16_t* kept) {
  return PrepareRestInPlace(text, held, 0, kept);
}

// PrepareLineInPlace for a line that the marks are found for as far as
// LineMarks::kWideLine characters: its marks are those of the line
// (marks->wide) when it ends within them, else *more is set and the line is
// not prepared past them.
std::size_t PrepareMarkedLine(unsigned char* text, std::size_t held, std::uint16_t* kept,
                              LineMarks* marks, bool* more) {
  static constexpr unsigned char kStops[] = {'\n', '%', 0};
  static constexpr unsigned char kUnusual[] = {PinSeparatorSearch::kSlash, ',', ';'};
  std::uint64_t blanks = 0;
  std::uint64_t dashes = 0;
  std::uint64_t unusual = 0;
  for (std::size_t i = 0; i < LineMarks::kWideLine; i += SixteenBytes::kCount) {
    const SixteenBytes bytes(text + i);
    bytes.PutUpper(text + i);
    const std::uint32_t stops = bytes.Of(kStops);
    blanks |= std::uint64_t{bytes.Of(' ')} << i;
    dashes |= std::uint64_t{bytes.Of(PinSeparatorSearch::kDash)} << i;
    unusual |= std::uint64_t{bytes.Of(kUnusual)} << i;
    if (stops == 0) continue;
    const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(stops));
    const std::uint64_t line = (std::uint64_t{1} << at) - 1;
    *kept = static_cast<std::uint16_t>(at);
    marks->wide = true;
    marks->blanks = blanks & line;
    marks->dashes = dashes & line;
    marks->unusual = unusual & line;
    return TakenTo(text, at, held);
  }
  *more = true;
  return 0;
}

// What a byte is to the pass over a line of pins.
enum PinLineByte : unsigned char {
  kPlainByte = 0,
  kLineStop,       // a line feed, "%" or a zero byte: as for any line
  kBlankByte,      // left out
  kPinCandidate,   // shown to the PinSeparatorSearch
  kItemSeparator,  // any other IsItemSeparator byte: the line holds more than one item
};
// `plain` is a byte's upper case when the pass just keeps it, 0 when it is
// one of the others, whose `kind` then tells what it is.
struct PinLineBytes {
  unsigned char plain[256] = {};
  unsigned char kind[256] = {};
  constexpr PinLineBytes() : plain(), kind() {
    for (int c = 0; c < 256; ++c) {
      const auto byte = static_cast<unsigned char>(c);
      if (kLineBytes.stops[c]) {
        kind[c] = kLineStop;
      } else if (byte == ' ') {
        kind[c] = kBlankByte;
      } else if (PinSeparatorSearch::IsCandidate(byte)) {
        kind[c] = kPinCandidate;
      } else if (IsItemSeparator(byte)) {
        kind[c] = kItemSeparator;
      }
      // Zero is a line stop, so no plain byte has 0 for its upper case.
      if (kind[c] == kPlainByte) plain[c] = kLineBytes.upper[c];
    }
  }
};
constexpr PinLineBytes kPinLineBytes;

// PrepareCommonLine for a line of pins, which also tells whether the
// line is one item of a list (*item), and the place of its PinSeparator in
// the prepared text (kNotFound for none).
std::size_t PreparePinLine(const unsigned char* text, std::size_t held, unsigned char* to,
                           std::uint16_t* kept, bool* item, std::uint16_t* separator) {
  if (held >= ShortLine::kWidth) {
    const ShortLine line(text);
    // Most lines of pins are one pin such as U1-14: letters, digits and "-".
    if (IsPlainPinLine(line, separator)) {
      line.PutUpper(to);
      *kept = line.Length();
      *item = line.Length() > 0;
      return line.Length() + std::size_t{1};
    }
    if (IsPlainShortLine(line)) {
      line.PutUpper(to);
      *kept = line.Length();
      *item = line.Length() > 0 && line.Of(kItemSeparators) == 0;
      const int found = PinSeparatorSearch::FoundIn(line, PlacesBelow(line.Length()));
      *separator = found >= 0 ? static_cast<std::uint16_t>(found) : kNotFound;
      return line.Length() + std::size_t{1};
    }
  }
  std::size_t i = 0;
  std::size_t w = 0;
  PinSeparatorSearch search;
  bool one = true;
  for (; i < held; ++i) {
    const unsigned char c = text[i];
    const unsigned char plain = kPinLineBytes.plain[c];
    if (plain != 0) {
      to[w++] = plain;
      continue;
    }
    const unsigned char kind = kPinLineBytes.kind[c];
    if (kind == kBlankByte) continue;
    if (kind == kLineStop) break;
    to[w] = c;
    if (kind == kPinCandidate) search.See(to + w);
    if (kind == kItemSeparator) one = false;
    ++w;
  }
  if (i == held) return 0;
  *kept = static_cast<std::uint16_t>(w);
  *item = one && w > 0;
  const unsigned char* const found = search.Found();
  *separator = found != nullptr ? static_cast<std::uint16_t>(found - to) : kNotFound;
  return TakenTo(text, i, held);
}

}  // namespace

bool LineSource::NextPinLineAt(unsigned char* to, unsigned char** line, std::uint16_t* length,
                               bool* item, std::uint16_t* separator) {
  if (list_.fault != kNoFault) return false;
  const unsigned char* text = nullptr;
  const std::size_t held = lines_.Ahead(&text);
  const std::size_t taken = PreparePinLine(text, held, to, length, item, separator);
  if (taken == 0) {
    *item = false;
    return PreparedInPlace<true>(line, length);
  }
  lines_.Skip(taken);
  *line = to;
  return true;
}

// A short line is done in one pass; a longer one by a search for the comment
// and a pass per change.
template <bool dropBlanks>
bool LineSource::PreparedInPlace(unsigned char** line, std::uint16_t* length) {
  if (!lines_.Next(line, length)) return false;
  constexpr std::uint16_t kShort = 16;
  if (*length >= kShort) {
    *length = PreparedLength(*line, *length);
    if (dropBlanks) *length = RemoveBlanks(*line, *length);
    return true;
  }
  unsigned char* const text = *line;
  std::uint16_t kept = 0;
  for (std::uint16_t i = 0; i < *length; ++i) {
    const unsigned char c = text[i];
    if (c == '%') break;
    if (dropBlanks && c == ' ') continue;
    text[kept++] = kLineBytes.upper[c];
  }
  *length = kept;
  return true;
}

// A common line is prepared where it stands in the pass that finds its end;
// any other by the scanner's rules.
bool LineSource::Next(unsigned char** line, std::uint16_t* length) {
  if (list_.fault != kNoFault) return false;
  unsigned char* text = nullptr;
  const std::size_t held = lines_.Ahead(&text);
  const std::size_t taken = PrepareLineInPlace(text, held, length);
  if (taken == 0) return PreparedInPlace<false>(line, length);
  lines_.Skip(taken);
  *line = text;
  return true;
}

bool LineSource::NextMarked(unsigned char** line, std::uint16_t* length, std::size_t* readable,
                            LineMarks* marks) {
  marks->wide = false;
  if (list_.fault != kNoFault) return false;
  unsigned char* text = nullptr;
  const std::size_t held = lines_.Ahead(&text);
  std::size_t taken = 0;
  if (held < LineMarks::kWideLine) {
    taken = PrepareLineInPlace(text, held, length);
  } else {
    bool more = false;
    taken = PrepareMarkedLine(text, held, length, marks, &more);
    if (more) taken = PrepareRestInPlace(text, held, LineMarks::kWideLine, length);
  }
  if (taken == 0) {
    marks->wide = false;
    if (!PreparedInPlace<false>(line, length)) return false;
    *readable = *length;
    return true;
  }
  lines_.Skip(taken);
  *line = text;
  *readable = held;
  return true;
}

bool LineSource::NextWithoutBlanks(unsigned char** line, std::uint16_t* length) {
  if (list_.fault != kNoFault) return false;
  const unsigned char* text = nullptr;
  const std::size_t held = lines_.Ahead(&text);
  const std::size_t taken = PrepareCommonLine(text, held, scratch_, length);
  if (taken == 0) return PreparedInPlace<true>(line, length);
  lines_.Skip(taken);
  *line = scratch_;
  return true;
}

std::uint16_t RemoveBlanks(unsigned char* line, std::uint16_t length) {
  unsigned char* const end = line + length;
  unsigned char* write = line;
  while (write < end && *write != ' ') ++write;
  for (const unsigned char* read = write; read < end; ++read) {
    if (*read != ' ') *write++ = *read;
  }
  return static_cast<std::uint16_t>(write - line);
}

namespace {

// Where line[i - 1] and line[i] are both blanks among the sixteen positions
// from i = at (at least 1), bit i - at for position i.
std::uint32_t DoubleBlanks(const unsigned char* line, std::uint16_t at) {
  return SixteenBytes(line + at - 1).Of(' ') & SixteenBytes(line + at).Of(' ');
}

// The first position from `from` (at least 1) on where line[i - 1] and
// line[i] are both blanks; `length` when there is none. Sixteen positions are
// looked at a time, the last sixteen of the line at once.
std::uint16_t FirstDoubleBlank(const unsigned char* line, std::uint16_t from,
                               std::uint16_t length) {
  constexpr std::uint16_t kCount = SixteenBytes::kCount;
  std::uint16_t i = from;
  for (; i + kCount <= length; i = static_cast<std::uint16_t>(i + kCount)) {
    const std::uint32_t pairs = DoubleBlanks(line, i);
    if (pairs != 0) return static_cast<std::uint16_t>(i + __builtin_ctz(pairs));
  }
  if (i < length && length > kCount) {
    // The last sixteen positions, of which those before i are done.
    const auto last = static_cast<std::uint16_t>(length - kCount);
    const std::uint32_t pairs = DoubleBlanks(line, last) & ~PlacesBelow(i - last);
    return pairs != 0 ? static_cast<std::uint16_t>(last + __builtin_ctz(pairs)) : length;
  }
  for (; i < length; ++i) {
    if (line[i] == ' ' && line[i - 1] == ' ') return i;
  }
  return length;
}

}  // namespace

// The text between runs of two or more blanks moves down as a whole, each run
// leaving its first blank.
std::uint16_t CollapseBlanks(unsigned char* line, std::uint16_t length) {
  std::uint16_t write = FirstDoubleBlank(line, 1, length);
  std::uint16_t read = write;
  while (read < length) {
    while (read < length && line[read] == ' ') ++read;
    if (read == length) break;
    const std::uint16_t next = FirstDoubleBlank(line, static_cast<std::uint16_t>(read + 1), length);
    std::memmove(line + write, line + read, next - read);
    write = static_cast<std::uint16_t>(write + next - read);
    read = next;
  }
  return write;
}

// The reading is over: what the store holds beyond the records goes back.
std::int16_t ReadResult(const TextIn& in, netlist& list) {
  list.store.Trim();
  if (list.fault == kNoFault && in.overlong()) list.fault = kLineTooLong;
  if (list.fault == kNoFault && in.bad()) list.fault = kReadError;
  return list.fault == kNoFault ? kFileOk : kReadFailed;
}

bool IsKeywordLine(const unsigned char* line, std::uint16_t length, const char* keyword) {
  const auto* k = reinterpret_cast<const unsigned char*>(keyword);
  for (std::uint16_t i = 0; i < length; ++i) {
    if (line[i] == ' ') continue;
    if (*k == 0 || line[i] != *k) return false;
    ++k;
  }
  return *k == 0;
}

bool IsKeywordLine(const TString& line, const char* keyword) {
  return IsKeywordLine(line.string, static_cast<std::uint16_t>(std::strlen(line.GetBuffer())),
                       keyword);
}

}  // namespace vardelk
