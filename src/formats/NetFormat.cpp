#include <cstring>

#include "formats/Blanks.h"
#include "formats/LineSource.h"
#include "formats/NetlistFile.h"
#include "formats/Statement.h"
#include "model/Netlist.h"
#include "platform/TextOut.h"
#include "support/Limits.h"
#include "support/PaddedText.h"
#include "support/TextIn.h"

namespace vardelk {

namespace {

enum Block : std::int16_t { kOutside = 0, kComponentBlock = 1, kNetBlock = 2 };

// The line states of a component block.
enum ComponentLineState : std::int16_t { kReferenceLine = 0, kTypeLine = 1, kSkipToEnd = 2 };

// The line states of a net block.
enum NetLineState : std::int16_t { kNetNameLine = 0, kNodeLines = 1 };

bool IsOneChar(const unsigned char* x, std::uint16_t n, unsigned char c) {
  return n == 1 && x[0] == c;
}

// The block that a line outside blocks opens: only "[" and "(" alone do.
std::int16_t BlockOpenedBy(const unsigned char* line, std::uint16_t length) {
  if (IsOneChar(line, length, '[')) return kComponentBlock;
  if (IsOneChar(line, length, '(')) return kNetBlock;
  return kOutside;
}

// One line of a component block, x[0, n) with its spaces left out.
void ComponentLine(netlist& list, Statement& items, const unsigned char* x, std::uint16_t n) {
  std::int16_t& mode = list.mode;
  if (mode != kReferenceLine && mode != kTypeLine && mode != kSkipToEnd) mode = kReferenceLine;
  switch (mode) {
    case kReferenceLine:
      // An empty reference line ends the block at once (mode stays 0).
      if (n == 0) return;
      items.AssignName(nullptr, 0);
      items.Assign(x, n);
      mode = kTypeLine;
      return;
    case kTypeLine:
      if (n == 0) return;
      // The type text goes in with a space on either side.
      if (n + 2u > kMaxStringLength) {
        list.fault = kStatementTooLong;
        return;
      }
      items.AssignTypeName(x, n);
      items.AddComp();
      mode = kSkipToEnd;
      return;
    default:
      if (IsOneChar(x, n, ']')) mode = kReferenceLine;
      return;
  }
}

// A line of a net block after its name line, x[0, n) with its spaces left out.
void NodeLine(netlist& list, Statement& items, const unsigned char* x, std::uint16_t n) {
  if (IsOneChar(x, n, ')')) {
    items.AddNet();
    list.mode = kNetNameLine;
    return;
  }
  if (n == 0) return;
  items.Gather(x, n);
}

// One line of a net block, x[0, n) with its spaces left out.
void NetLine(netlist& list, Statement& items, const unsigned char* x, std::uint16_t n) {
  std::int16_t& mode = list.mode;
  if (mode != kNetNameLine && mode != kNodeLines) mode = kNetNameLine;
  if (mode == kNodeLines) {
    NodeLine(list, items, x, n);
    return;
  }
  // An empty net-name line ends the block at once (mode stays 0).
  if (n == 0) return;
  items.AssignName(x, n);
  items.Clear();
  mode = kNodeLines;
}

// One line of a block, x[0, n) with its blanks left out; false when it ends
// the block (the handler returns in its first state).
bool BlockLine(netlist& list, Statement& items, std::int16_t block, const unsigned char* x,
               std::uint16_t n) {
  if (block == kComponentBlock) {
    ComponentLine(list, items, x, n);
  } else {
    NetLine(list, items, x, n);
  }
  return list.mode != 0;
}

void WriteEntry(TextOut& os, const CompName& entry) {
  os << "[\n" << entry.Name << "\n" << entry.Comp << "\n\n\n\n\n]\n";
}

void WriteNet(TextOut& os, const circuit& net) {
  os << "(\n" << net.name << "\n";
  const std::int16_t pins = net.Items.GetCount();
  for (std::int16_t i = 0; i < pins; ++i) {
    const pin& node = *net.Pin(i);
    os << node.device << "-" << node.namepin << "\n";
  }
  os << ")\n";
}

}  // namespace

// Each handler is given a padded copy of the line without its blanks.
void netlist::StrTabCompNET(TString& x) {
  textsFromLines = false;
  x.Remove(' ');
  PaddedText line(x);
  Statement items(*this);
  ComponentLine(*this, items, line.Text(), line.Length());
  items.HandOver();
}

void netlist::stringNET(TString& x) {
  textsFromLines = false;
  x.Remove(' ');
  PaddedText line(x);
  Statement items(*this);
  NetLine(*this, items, line.Text(), line.Length());
  items.HandOver();
}

std::int16_t netlist::ReadFromFileNET(const TString& filename) {
  mode = 0;
  return ReadFile(filename, [this](TextIn& in) { return ReadNET(in); });
}

// The lines are handled where the scanner holds them, as StrTabCompNET and
// stringNET handle them as strings: the line that opens a block as it is,
// the lines of a block without their blanks.
std::int16_t netlist::ReadNET(TextIn& in) {
  textsFromLines = Empty();
  mode = 0;
  std::int16_t block = kOutside;
  Statement items(*this);
  LineSource lines(in, *this);
  unsigned char* line = nullptr;
  std::uint16_t length = 0;
  while (lines.Next(&line, &length)) {
    if (block == kOutside) {
      block = BlockOpenedBy(line, length);
      mode = 0;
    } else if (!BlockLine(*this, items, block, line, RemoveBlanks(line, length))) {
      block = kOutside;
    }
  }
  items.HandOver();
  return ReadResult(in, *this);
}

std::int16_t netlist::WriteToFileNET(const TString& filename) {
  mode = 0;
  return WriteFile(filename, [this](TextOut& os) {
    const std::int16_t entries = TComp.GetCount();
    for (std::int16_t i = 0; i < entries; ++i) WriteEntry(os, *Entry(i));
    const std::int16_t nets = Items.GetCount();
    for (std::int16_t i = 0; i < nets; ++i) WriteNet(os, *Net(i));
  });
}

}  // namespace vardelk
