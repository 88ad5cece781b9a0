#pragma once

#include <cstdint>

#include "model/Netlist.h"
#include "support/ExactForms.h"
#include "support/LineScanner.h"
#include "support/SixteenBytes.h"
#include "support/TextIn.h"

namespace vardelk {

// The words of the readers, each for one idea:
// - line: the characters of a stream up to a line feed, as the scanner hands
//   them out (see LineScanner), without the line feed;
// - prepared line: a line with its comment cut at its first "%" and its
//   letters a to z upper-cased, as every line handler takes it;
// - blank: the space character (a tab is no blank);
// - pad: the kTextPad bytes past a line that may be read (see LineScanner);
// - statement: what a line handler gathers over one or more lines until it
//   is complete: a name and an item text (see Statement);
// - item: a run of an item text without blank, comma or semicolon; a pin's
//   item is split at its pin separator (see PinSeparatorSearch);
// - name line: a WRL line of at most six characters, which names a net.

// Prepares line[0, length) in place, sixteen bytes at a time: cuts it at its
// first "%" and upper-cases it. The line holds no line feed and no zero byte
// and is followed by one, and its pad is upper-cased too. Returns the length
// left.
std::uint16_t PrepareInPlace(unsigned char* line, std::uint16_t length);

// The prepared lines of a stream, taken in place from the scanner's window.
// The lines end where the scanner's end, and once `list` has met a limit
// (list.fault).
class LineSource {
 public:
  LineSource(TextIn& in, netlist& list) : lines_(in), list_(list) {}
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;

  // The next prepared line, writable until the next call, with the scanner's
  // pad past it; false when there is none.
  [[gnu::always_inline]] bool Next(unsigned char** line, std::uint16_t* length) {
    if (list_.fault != kNoFault) return false;
    if (!kExactForms && TakeCommonLine(line, length)) return true;
    if (!lines_.Next(line, length)) return false;
    *length = PrepareInPlace(*line, *length);
    return true;
  }

 private:
  // A common line, whose line feed stands in its first chunk with no zero
  // byte before it, taken and prepared in one pass; false for any other. The
  // fast path of the line source: the exact form takes a line chunk by chunk
  // (LineScanner::Next) and then prepares it (PrepareInPlace).
  bool TakeCommonLine(unsigned char** line, std::uint16_t* length);

  LineScanner lines_;
  netlist& list_;
};

// The pass upper-cases sixteen bytes at a time where they stand and looks
// for the first line feed, zero byte and "%" among them; what it upper-cases
// past the line is the lines after it or the pad, which it changes nothing
// to.
[[gnu::always_inline]] inline bool LineSource::TakeCommonLine(unsigned char** line,
                                                              std::uint16_t* length) {
  static constexpr unsigned char kStops[] = {'\n', '%', 0};
  unsigned char* const text = lines_.Ahead();
  std::size_t comment = LineScanner::kChunk;
  for (std::size_t i = 0; i < LineScanner::kChunk; i += SixteenBytes::kCount) {
    const SixteenBytes bytes(text + i);
    bytes.PutUpper(text + i);
    for (std::uint32_t stops = bytes.Of(kStops); stops != 0; stops &= stops - 1) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(stops));
      if (text[at] == '%') {
        if (at < comment) comment = at;
        continue;
      }
      if (text[at] != '\n' || at >= LineScanner::kChunk) return false;
      lines_.Take(at + 1);
      *line = text;
      *length = static_cast<std::uint16_t>(at < comment ? at : comment);
      return true;
    }
  }
  return false;
}

}  // namespace vardelk
