#include <cstddef>
#include <cstdint>
#include <cstring>

#include "formats/Blanks.h"
#include "formats/LineSource.h"
#include "formats/NetlistFile.h"
#include "formats/Statement.h"
#include "model/Netlist.h"
#include "support/PaddedText.h"
#include "support/TextIn.h"

namespace vardelk {

namespace {

enum WrlState : std::int16_t { kBetweenNets = 0, kInNet = 1 };

// Columns that only the name of a net may use; a line of at most this many
// characters is a name line, a name alone.
constexpr std::uint16_t kNameColumns = 6;

// A header line: its first word names a new net, the words after it are the
// net's first pins. A leading blank, or a leading "." of the first word, is
// left out of the name. Each of these handlers returns the length it left
// the line with.
std::uint16_t StartNet(netlist& list, Statement& items, unsigned char* x, std::uint16_t n) {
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

// A name line inside a net: the name of the next net, whose pins follow on
// continuation lines. A blank name line changes nothing.
std::uint16_t NameNextNet(Statement& items, unsigned char* x, std::uint16_t n) {
  n = RemoveBlanks(x, n);
  if (n == 0) return n;
  items.AddNet();
  items.AssignName(x, n);
  return n;
}

// A longer line inside a net: with a non-blank in the name columns it starts
// the next net, else its words are further pins of the net being read.
std::uint16_t LongLineInNet(netlist& list, Statement& items, unsigned char* x, std::uint16_t n) {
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

std::uint16_t WrlLine(netlist& list, Statement& items, unsigned char* x, std::uint16_t n) {
  if (list.mode != kInNet) {
    list.mode = kBetweenNets;
    return StartNet(list, items, x, n);
  }
  if (n <= kNameColumns) return NameNextNet(items, x, n);
  return LongLineInNet(list, items, x, n);
}

}  // namespace

// The line is left as the handler left its padded copy.
void netlist::stringWRL(TString& x) {
  textsFromLines = false;
  PaddedText line(x);
  Statement items(*this);
  const std::uint16_t kept = WrlLine(*this, items, line.Text(), line.Length());
  x.Assign(line.Text(), kept);
  items.HandOver();
}

std::int16_t netlist::ReadFromFileWRL(const TString& filename) {
  mode = kBetweenNets;
  return ReadFile(filename, [this](TextIn& in) { return ReadWRL(in); });
}

// The lines are handled where the scanner holds them, as stringWRL handles
// them as strings.
std::int16_t netlist::ReadWRL(TextIn& in) {
  textsFromLines = Empty();
  mode = kBetweenNets;
  Statement items(*this);
  LineSource lines(in, *this);
  unsigned char* line = nullptr;
  std::uint16_t length = 0;
  while (lines.Next(&line, &length)) WrlLine(*this, items, line, length);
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
