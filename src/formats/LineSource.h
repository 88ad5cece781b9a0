#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/ShortLine.h"
#include "model/Netlist.h"
#include "model/Pin.h"
#include "platform/ReplaceFile.h"
#include "platform/TextIn.h"
#include "support/LineScanner.h"
#include "support/TString.h"

namespace vardelk {

// The lines of a stream as the readers take them: each with its comment cut
// at its first "%" and its letters a to z upper-cased, and on request with
// every space left out. A line ends the lines when it would not be delivered
// by the scanner, and once `list` has met a limit (list.fault).
//
// A common line (its line feed within its first chunk, no zero byte before
// it) is prepared in the same pass that finds its end: where it stands, or,
// when its spaces are left out, written to a buffer, the source's own or one
// the reader gives. Any other line is taken from the scanner and prepared
// where it stands.
// Where the bytes of a kind stand in a line of at most kWideLine characters
// (bit i for character i), as LineSource::NextMarked finds them.
struct LineMarks {
  static constexpr std::size_t kWideLine = 64;
  bool wide = false;  // the marks are those of the line; else none are known
  std::uint64_t blanks = 0;
  std::uint64_t dashes = 0;
  std::uint64_t unusual = 0;  // "/", comma and semicolon
};

class LineSource {
 public:
  LineSource(TextIn& in, netlist& list) : lines_(in), list_(list) {}
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;

  // The next line, writable until the next call; false when there is none.
  bool Next(unsigned char** line, std::uint16_t* length);
  // The same, with the number of bytes from *line on that may be read
  // (*readable, at least *length: past the line, they are the lines that
  // follow, still to be prepared), and the marks of a common line of at most
  // LineMarks::kWideLine characters, found in the pass that prepares it
  // (marks->wide), when as many bytes as the marks cover are held.
  bool NextMarked(unsigned char** line, std::uint16_t* length, std::size_t* readable,
                  LineMarks* marks);
  // The same with its spaces left out (see RemoveBlanks).
  bool NextWithoutBlanks(unsigned char** line, std::uint16_t* length);
  // NextWithoutBlanks for a line of pins, a common line written at `to`,
  // which has room for kCommonLine bytes (then *line is `to`), and what the
  // pass found out about it: when *item is set, the line is one item, with
  // its PinSeparator at *separator (kNotFound for none); otherwise its items
  // are still to be found.
  bool NextPinLineAt(unsigned char* to, unsigned char** line, std::uint16_t* length, bool* item,
                     std::uint16_t* separator);

  // Takes the next line when it is `c` alone (not a line feed, "%" or a zero
  // byte), as Next would deliver it; false, taking nothing, otherwise.
  bool TakeLineOf(unsigned char c) {
    if (list_.fault != kNoFault) return false;
    const unsigned char* text = nullptr;
    if (lines_.Ahead(&text) < 2 || text[0] != c || text[1] != '\n') return false;
    lines_.Skip(2);
    return true;
  }
  // The same for an empty line.
  bool TakeEmptyLine() {
    if (list_.fault != kNoFault) return false;
    const unsigned char* text = nullptr;
    if (lines_.Ahead(&text) < 1 || text[0] != '\n') return false;
    lines_.Skip(1);
    return true;
  }
  // Takes the lines that come next as long as each is a short line, not
  // empty, that IsPlainPinLine, so one item such as U1-14: writes each
  // upper-cased at `to`, which has room for 16 bytes, and calls
  // take(length, separator), with the place of its PinSeparator (kNotFound
  // for none); take returns where the next line goes, or null to stop.
  // Returns true when it stopped at a line that is ")" alone and took it.
  template <typename Take>
  bool TakeOnePinLines(unsigned char* to, Take take);

  // The longest common line.
  static constexpr std::size_t kCommonLine = LineScanner::kChunk;

 private:
  template <bool dropBlanks>
  bool PreparedInPlace(unsigned char** line, std::uint16_t* length);

  LineScanner lines_;
  netlist& list_;
  unsigned char scratch_[kCommonLine];
};

// The places in a short line of pins of its bytes below "0" (among them "-"),
// of ";" and of those from 0x80 up: every blank, "%", zero byte, item
// separator and pin separator is among them.
inline std::uint32_t UnusualPinBytes(const ShortLine& line) {
  static_assert(sizeof kItemSeparators == 3 && kItemSeparators[0] == ' ' &&
                    kItemSeparators[1] == ',' && kItemSeparators[2] == ';',
                "the item separators");
  static_assert(PinSeparatorSearch::kSlash < '0' && PinSeparatorSearch::kDash < '0',
                "the pin separators");
  return line.BelowOrHigh('0') | line.Of(';');
}

// Whether a short line is a common line with none of UnusualPinBytes but
// "-", so at most one item, such as U1-14; *separator is then set to the place
// of its PinSeparator, its first "-" (kNotFound for none).
[[gnu::always_inline]] inline bool IsPlainPinLine(const ShortLine& line, std::uint16_t* separator) {
  const std::uint32_t dashes = line.Of(PinSeparatorSearch::kDash);
  if (!line.Found() || (UnusualPinBytes(line) & ~dashes) != 0) return false;
  *separator = dashes != 0 ? static_cast<std::uint16_t>(__builtin_ctz(dashes)) : kNotFound;
  return true;
}

// The lines are looked at where they stand, a chunk's worth at a time, and
// taken from the scanner together.
template <typename Take>
bool LineSource::TakeOnePinLines(unsigned char* to, Take take) {
  if (list_.fault != kNoFault) return false;
  for (;;) {
    const unsigned char* text = nullptr;
    const std::size_t held = lines_.Ahead(&text);
    std::size_t taken = 0;
    while (taken + ShortLine::kWidth <= held) {
      const ShortLine line(text + taken);
      std::uint16_t separator = kNotFound;
      if (line.Length() == 0 || !IsPlainPinLine(line, &separator)) {
        const bool end = line.Found() && line.Length() == 1 && text[taken] == ')';
        lines_.Skip(end ? taken + 2 : taken);
        return end;
      }
      line.PutUpper(to);
      taken += line.Length() + std::size_t{1};
      to = take(line.Length(), separator);
      if (to == nullptr) {
        lines_.Skip(taken);
        return false;
      }
    }
    lines_.Skip(taken);
    // Past a whole chunk, more may be held.
    if (held < kCommonLine || taken == 0) return false;
  }
}

// Leaves every space out of line[0, length), in place; returns the length left.
std::uint16_t RemoveBlanks(unsigned char* line, std::uint16_t length);
// Turns every run of spaces in line[0, length) into one space, in place;
// returns the length left.
std::uint16_t CollapseBlanks(unsigned char* line, std::uint16_t length);

// Opens the file `filename` for reading and returns read(in) on it, or
// kCannotOpen when it cannot be opened.
template <typename Read>
std::int16_t ReadFile(const TString& filename, Read read) {
  TextIn in;
  if (!in.Open(filename.GetBuffer())) return kCannotOpen;
  return read(in);
}

// Opens the file `filename` for replacing, lets write(os) write its text and
// puts it in place: kFileOk, kCannotOpen when it cannot be opened, or
// kWriteFailed.
template <typename Write>
std::int16_t WriteFile(const TString& filename, Write write) {
  ReplaceFile file;
  if (!file.Open(filename.GetBuffer())) return kCannotOpen;
  write(file.Out());
  return file.Commit() ? kFileOk : kWriteFailed;
}

// What a reader returns after its loop: 0 when the whole file was read, else
// kReadFailed with list.fault telling why.
std::int16_t ReadResult(const TextIn& in, netlist& list);

// True when `line` with its spaces left out is exactly `keyword`.
bool IsKeywordLine(const TString& line, const char* keyword);
bool IsKeywordLine(const unsigned char* line, std::uint16_t length, const char* keyword);

}  // namespace vardelk
