#include <cstring>

#include "formats/LineSource.h"
#include "model/Netlist.h"
#include "platform/TextIn.h"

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
// left out of the name.
void StartNet(netlist& list, TString& x) {
  x.RemoveSeriesChar(' ');
  if (!HasNonBlank(x.string, x.leng)) return;
  if (x[0] == ' ') x[0] = '.';
  const void* blank = std::memchr(x.string, ' ', x.leng);
  if (blank == nullptr) {
    list.namenet = x;
  } else {
    const auto p = static_cast<std::uint16_t>(static_cast<const unsigned char*>(blank) - x.string);
    list.namenet.Assign(x.string, p);
    if (!list.Gather(x.string + p, static_cast<std::uint16_t>(x.leng - p))) return;
  }
  if (list.namenet[0] == '.') list.namenet[0] = ' ';
  list.mode = kInNet;
}

// A short line inside a net: the name of the next net, whose pins follow on
// continuation lines. A blank short line changes nothing.
void NameNextNet(netlist& list, TString& x) {
  x.Remove(' ');
  if (x.leng == 0) return;
  list.AddNet();
  list.namenet = x;
}

// A longer line inside a net: with a non-blank in the name columns it starts
// the next net, else its words are further pins of the net being read.
void LongLineInNet(netlist& list, TString& x) {
  if (HasNonBlank(x.string, kNameColumns)) {
    list.AddNet();
    list.mode = kBetweenNets;
    if (list.fault == kNoFault) StartNet(list, x);
    return;
  }
  x.RemoveSeriesChar(' ');
  list.Gather(x.string, x.leng);
}

}  // namespace

void netlist::stringWRL(TString& x) {
  if (mode != kInNet) {
    mode = kBetweenNets;
    StartNet(*this, x);
  } else if (x.leng <= kNameColumns) {
    NameNextNet(*this, x);
  } else {
    LongLineInNet(*this, x);
  }
}

std::int16_t netlist::ReadFromFileWRL(const TString& filename) {
  mode = kBetweenNets;
  return ReadFile(filename, [this](TextIn& in) { return ReadWRL(in); });
}

std::int16_t netlist::ReadWRL(TextIn& in) {
  mode = kBetweenNets;
  TString line;
  while (NextLine(in, *this, line)) stringWRL(line);
  if (ReadResult(in, *this) != kFileOk) return kReadFailed;
  // The end of the input completes the net being read, as the next net's
  // first line would, whatever kind of line came last.
  if (mode == kInNet) AddNet();
  return ReadResult(in, *this);
}

}  // namespace vardelk
