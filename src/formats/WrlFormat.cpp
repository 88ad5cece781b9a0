#include <cstddef>
#include <cstdint>
#include <cstring>

#include "formats/LineSource.h"
#include "formats/StatementItems.h"
#include "model/Netlist.h"
#include "model/Pin.h"
#include "platform/TextIn.h"
#include "support/Limits.h"
#include "support/SixteenBytes.h"

namespace vardelk {

namespace {

enum WrlState : std::int16_t { kBetweenNets = 0, kInNet = 1 };

// Columns that only the name of a net may use; a line of at most this many
// characters is a short line, a name alone.
constexpr std::uint16_t kNameColumns = 6;

bool HasNonBlank(const unsigned char* text, std::uint16_t count) {
  for (std::uint16_t i = 0; i < count; ++i) {
    if (text[i] != ' ') return true;
  }
  return false;
}

// A header line: its first word names a new net, the words after it are the
// net's first pins. A leading blank, or a leading "." of the first word, is
// left out of the name. Each of these handlers returns the length it left
// the line with.
template <typename Items>
std::uint16_t StartNet(netlist& list, Items& items, unsigned char* x, std::uint16_t n) {
  n = CollapseBlanks(x, n);
  if (!HasNonBlank(x, n)) return n;
  if (x[0] == ' ') x[0] = '.';
  const void* blank = std::memchr(x, ' ', n);
  if (blank == nullptr) {
    items.AssignName(x, n);
  } else {
    const auto p = static_cast<std::uint16_t>(static_cast<const unsigned char*>(blank) - x);
    items.AssignName(x, p);
    if (!items.Gather(x + p, static_cast<std::uint16_t>(n - p))) return n;
  }
  items.LeadingDotToBlank();
  list.mode = kInNet;
  return n;
}

// A short line inside a net: the name of the next net, whose pins follow on
// continuation lines. A blank short line changes nothing.
template <typename Items>
std::uint16_t NameNextNet(Items& items, unsigned char* x, std::uint16_t n) {
  n = RemoveBlanks(x, n);
  if (n == 0) return n;
  items.AddNet();
  items.AssignName(x, n);
  return n;
}

// A longer line inside a net: with a non-blank in the name columns it starts
// the next net, else its words are further pins of the net being read.
template <typename Items>
std::uint16_t LongLineInNet(netlist& list, Items& items, unsigned char* x, std::uint16_t n) {
  if (HasNonBlank(x, kNameColumns)) {
    items.AddNet();
    list.mode = kBetweenNets;
    if (list.fault == kNoFault) return StartNet(list, items, x, n);
    return n;
  }
  n = CollapseBlanks(x, n);
  items.Gather(x, n);
  return n;
}

template <typename Items>
std::uint16_t WrlLine(netlist& list, Items& items, unsigned char* x, std::uint16_t n) {
  if (list.mode != kInNet) {
    list.mode = kBetweenNets;
    return StartNet(list, items, x, n);
  }
  if (n <= kNameColumns) return NameNextNet(items, x, n);
  return LongLineInNet(list, items, x, n);
}

// The reader's handling of a line, which leaves the netlist as WrlLine
// leaves it, the items of the line's words found as they are gathered; the
// bytes x[0, readable) may be read, and the line's marks are known when
// marks.wide. Runs of blanks are collapsed only where a line is gathered the
// common way.

// The places below n (at most 64).
std::uint64_t PlacesBelow64(std::size_t n) {
  return n < LineMarks::kWideLine ? (std::uint64_t{1} << n) - 1 : ~std::uint64_t{0};
}

// The marks of x[from, n) from x + from (from within the marks when they
// are known).
LineMarks MarksFrom(const LineMarks& marks, std::size_t from) {
  LineMarks after = marks;
  if (!marks.wide) return after;
  after.blanks >>= from;
  after.dashes >>= from;
  after.unusual >>= from;
  return after;
}

// The first non-blank of x[0, n), n for none.
std::uint16_t FirstNonBlank(const unsigned char* x, std::uint16_t n, const LineMarks& marks) {
  if (marks.wide) {
    const std::uint64_t words = ~marks.blanks & PlacesBelow64(n);
    return words != 0 ? static_cast<std::uint16_t>(__builtin_ctzll(words)) : n;
  }
  std::uint16_t at = 0;
  while (at < n && x[at] == ' ') ++at;
  return at;
}

// The first blank of x[from, n), n for none.
std::uint16_t FirstBlank(const unsigned char* x, std::uint16_t from, std::uint16_t n,
                         std::size_t readable, const LineMarks& marks) {
  if (marks.wide) {
    const std::uint64_t blanks = marks.blanks >> from;
    return blanks != 0 ? static_cast<std::uint16_t>(from + __builtin_ctzll(blanks)) : n;
  }
  if (from + std::size_t{SixteenBytes::kCount} <= readable) {
    const std::uint32_t blanks = SixteenBytes(x + from).Of(' ');
    if (blanks != 0) {
      const auto at = static_cast<std::uint16_t>(from + __builtin_ctz(blanks));
      return at < n ? at : n;
    }
  }
  const void* blank = std::memchr(x + from, ' ', n - from);
  return blank == nullptr
             ? n
             : static_cast<std::uint16_t>(static_cast<const unsigned char*>(blank) - x);
}

// Whether a line longer than kNameColumns has a non-blank in them.
bool HasNameColumns(const unsigned char* x, const LineMarks& marks) {
  if (marks.wide) return (~marks.blanks & PlacesBelow64(kNameColumns)) != 0;
  return HasNonBlank(x, kNameColumns);
}

// Gathers x[0, n), which starts with a blank, its runs of blanks collapsed.
bool GatherWords(ReaderItems& items, unsigned char* x, std::uint16_t n, std::size_t readable,
                 const LineMarks& marks) {
  if (items.GatherWords(x, n, readable, marks)) return true;
  return items.Gather(x, CollapseBlanks(x, n));
}

// A leading run of blanks leaves a "." before the name, as StartNet does.
void StartNetAsRead(netlist& list, ReaderItems& items, unsigned char* x, std::uint16_t n,
                    std::size_t readable, const LineMarks& marks) {
  const std::uint16_t word = FirstNonBlank(x, n, marks);
  if (word == n) return;
  std::uint16_t name = word;
  if (word > 0) x[--name] = '.';
  const std::uint16_t end = FirstBlank(x, word, n, readable, marks);
  items.AssignName(x + name, static_cast<std::uint16_t>(end - name));
  if (end < n && !GatherWords(items, x + end, static_cast<std::uint16_t>(n - end), readable - end,
                              MarksFrom(marks, end))) {
    return;
  }
  items.LeadingDotToBlank();
  list.mode = kInNet;
}

void WrlLineAsRead(netlist& list, ReaderItems& items, unsigned char* x, std::uint16_t n,
                   std::size_t readable, const LineMarks& marks) {
  if (list.mode != kInNet) {
    list.mode = kBetweenNets;
    StartNetAsRead(list, items, x, n, readable, marks);
  } else if (n <= kNameColumns) {
    NameNextNet(items, x, n);
  } else if (HasNameColumns(x, marks)) {
    items.AddNet();
    list.mode = kBetweenNets;
    if (list.fault == kNoFault) StartNetAsRead(list, items, x, n, readable, marks);
  } else {
    GatherWords(items, x, n, readable, marks);
  }
}

}  // namespace

// The items of a line gathered as the reader finds them.

namespace {

// Copies from[0, count) to `to`, which has room for kWideLine bytes; count is
// less than kWideLine, and `readable` bytes of `from` may be read.
void CopyWideLine(unsigned char* to, const unsigned char* from, std::size_t count,
                  std::size_t readable) {
  if (readable >= ReaderItems::kWideLine) {
    std::memcpy(to, from, ReaderItems::kWideLine);
  } else {
    std::memcpy(to, from, count);
  }
}

constexpr std::size_t kWindow = SixteenBytes::kCount;

// The length of the word at x[s] whose window has its blanks at `blanks`: up
// to its first blank, or to n; 0 when it is kWindow bytes or more and goes on
// past them.
std::size_t WindowWordLength(std::uint32_t blanks, std::size_t s, std::size_t n) {
  const auto length = static_cast<std::size_t>(__builtin_ctz(blanks | (1u << kWindow)));
  if (s + length >= n) return n - s;
  return length < kWindow ? length : 0;
}

// The place of the PinSeparator of the word of a window that takes its
// places `inWord`, kNotFound for none.
std::uint16_t WindowSeparator(const SixteenBytes& word, std::uint32_t inWord) {
  const int found = PinSeparatorSearch::FoundIn(word, inWord);
  return found >= 0 ? static_cast<std::uint16_t>(found) : kNotFound;
}

}  // namespace

bool ReaderItems::GatherWords(const unsigned char* x, std::uint16_t n, std::size_t readable,
                              const LineMarks& marks) {
  if (static_cast<unsigned>(length_) + n + 1 > kMaxStringLength) return false;
  if (marks.wide && marks.unusual == 0 && GatherMarked(x, n, readable, marks)) return true;
  return GatherWordByWord(x, n, readable);
}

bool ReaderItems::GatherMarked(const unsigned char* x, std::size_t n, std::size_t readable,
                               const LineMarks& marks) {
  const std::uint64_t line = PlacesBelow64(n);
  const std::uint64_t blanks = marks.blanks;
  const std::uint64_t dashes = marks.dashes;
  const std::uint64_t words = ~blanks & line;
  if (words == 0) return false;
  const auto first = static_cast<std::size_t>(__builtin_ctzll(words));
  // Pairs of blanks after the first word.
  if ((blanks & (blanks >> 1) & line & ~((std::uint64_t{1} << first) - 1)) != 0) return false;
  unsigned char* const text = text_.get();
  text[length_] = ' ';
  const std::size_t base = length_ + std::size_t{1};
  CopyWideLine(text + base, x + first, n - first, readable - first);
  PinItem* found = foundEnd_;
  std::uint64_t starts = words & ~(words << 1);
  std::uint64_t ends = words & ~(words >> 1);
  // x[0] is a blank, so a word starts at 1 at least and is at most 63 long:
  // bit 63 of the dashes from its start on stands for none.
  constexpr std::uint64_t kNoDash = std::uint64_t{1} << 63;
  while (starts != 0) {
    const auto s = static_cast<std::size_t>(__builtin_ctzll(starts));
    const auto length = static_cast<std::size_t>(__builtin_ctzll(ends)) + 1 - s;
    starts &= starts - 1;
    ends &= ends - 1;
    const auto dash = static_cast<std::size_t>(__builtin_ctzll((dashes >> s) | kNoDash));
    *found++ =
        PinItem{static_cast<std::uint16_t>(base + s - first), static_cast<std::uint16_t>(length),
                dash < length ? static_cast<std::uint16_t>(dash) : kNotFound};
  }
  return Gathered(base + n - first, found);
}

bool ReaderItems::GatherWordByWord(const unsigned char* x, std::size_t n, std::size_t readable) {
  static constexpr unsigned char kOtherSeparators[] = {',', ';'};
  unsigned char* const text = text_.get();
  PinItem* found = foundEnd_;
  std::size_t at = length_;
  std::size_t s = 0;
  // x[s] is in a run of blanks, or just past one as long as a window.
  while (s < n) {
    if (s + kWindow > readable) return false;
    const std::uint32_t run = ~SixteenBytes(x + s).Of(' ') & PlacesBelow(kWindow);
    s += run != 0 ? static_cast<std::size_t>(__builtin_ctz(run)) : kWindow;
    if (run == 0 || s >= n) continue;
    // x[s] starts a word; its window is read again from there.
    for (;;) {
      if (s + kWindow > readable) return false;
      const SixteenBytes word(x + s);
      const std::uint32_t blanks = word.Of(' ');
      const std::size_t length = WindowWordLength(blanks, s, n);
      const std::uint32_t inWord = PlacesBelow(static_cast<int>(length));
      if (length == 0 || (word.Of(kOtherSeparators) & inWord) != 0) return false;
      text[at] = ' ';
      std::memcpy(text + at + 1, x + s, kWindow);
      *found++ = PinItem{static_cast<std::uint16_t>(at + 1), static_cast<std::uint16_t>(length),
                         WindowSeparator(word, inWord)};
      at += length + 1;
      if (s + length == n) return Gathered(at, found);
      // x[s + length] is a blank: the next word may start in the window.
      const std::uint32_t next = ~blanks & ~inWord & PlacesBelow(kWindow);
      s += next != 0 ? static_cast<std::size_t>(__builtin_ctz(next)) : kWindow;
      if (next == 0 || s >= n) break;
    }
  }
  // The text ends with a run of blanks.
  text[at++] = ' ';
  return Gathered(at, found);
}

// The line is left as the handler left it.
void netlist::stringWRL(TString& x) {
  textsFromLines = false;
  NetlistItems items{*this};
  const std::uint16_t kept = WrlLine(*this, items, x.string, x.leng);
  if (kept < x.leng) x.Delete(kept, static_cast<std::uint16_t>(x.leng - kept));
}

std::int16_t netlist::ReadFromFileWRL(const TString& filename) {
  mode = kBetweenNets;
  return ReadFile(filename, [this](TextIn& in) { return ReadWRL(in); });
}

// The lines are handled in the scanner's buffer and the items gathered in the
// reader's, as stringWRL would handle them as strings.
std::int16_t netlist::ReadWRL(TextIn& in) {
  textsFromLines = Empty();
  mode = kBetweenNets;
  ReaderItems items(*this);
  LineSource lines(in, *this);
  unsigned char* line = nullptr;
  std::uint16_t length = 0;
  std::size_t readable = 0;
  LineMarks marks;
  while (lines.NextMarked(&line, &length, &readable, &marks)) {
    WrlLineAsRead(*this, items, line, length, readable, marks);
  }
  if (ReadResult(in, *this) != kFileOk) {
    items.HandOver();
    return kReadFailed;
  }
  // The end of the input completes the net being read, as the next net's
  // first line would, whatever kind of line came last.
  if (mode == kInNet) items.AddNet();
  items.HandOver();
  return ReadResult(in, *this);
}

}  // namespace vardelk
