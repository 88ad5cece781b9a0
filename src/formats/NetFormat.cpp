#include <cstring>

#include "formats/LineSource.h"
#include "formats/StatementItems.h"
#include "model/Netlist.h"
#include "platform/ReplaceFile.h"
#include "platform/TextIn.h"
#include "platform/TextOut.h"
#include "support/Limits.h"

namespace vardelk {

namespace {

enum Block : std::int16_t { kOutside = 0, kComponentBlock = 1, kNetBlock = 2 };

// The line states of a component block.
enum ComponentLine : std::int16_t { kReferenceLine = 0, kTypeLine = 1, kSkipToEnd = 2 };

// The line states of a net block.
enum NetLine : std::int16_t { kNetNameLine = 0, kNodeLines = 1 };

bool IsOneChar(const unsigned char* x, std::uint16_t n, unsigned char c) {
  return n == 1 && x[0] == c;
}

// The block that a line outside blocks opens: only "[" and "(" alone do.
std::int16_t BlockOpenedBy(const unsigned char* line, std::uint16_t length) {
  if (IsOneChar(line, length, '[')) return kComponentBlock;
  if (IsOneChar(line, length, '(')) return kNetBlock;
  return kOutside;
}

// Takes the next line when it is "[" or "(" alone, as it stands, and returns
// the block it opens; kOutside, taking nothing, for any other line.
std::int16_t TakeBlockOpening(LineSource& lines) {
  if (lines.TakeLineOf('(')) return kNetBlock;
  if (lines.TakeLineOf('[')) return kComponentBlock;
  return kOutside;
}

// In a component block past its type line: takes the empty lines that come
// next and then a "]" alone, which ends the block (true).
bool TakeToComponentEnd(LineSource& lines) {
  while (lines.TakeEmptyLine()) {
  }
  return lines.TakeLineOf(']');
}

// One line of a component block, x[0, n) with its spaces left out.
template <typename Items>
void ComponentLine(netlist& list, Items& items, const unsigned char* x, std::uint16_t n) {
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
template <typename Items>
void NodeLine(netlist& list, Items& items, const unsigned char* x, std::uint16_t n) {
  if (IsOneChar(x, n, ')')) {
    items.AddNet();
    list.mode = kNetNameLine;
    return;
  }
  if (n == 0) return;
  items.Gather(x, n);
}

// One line of a net block, x[0, n) with its spaces left out.
template <typename Items>
void NetLine(netlist& list, Items& items, const unsigned char* x, std::uint16_t n) {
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

// Reads the node lines of a net block up to the first that is not one pin,
// which is handled as a node line: the lines of one pin each are gathered as
// they come. False when the lines end first.
bool ReadNodeLines(netlist& list, LineSource& lines, ReaderItems& items) {
  static constexpr unsigned char kNetEnd[] = {')'};
  const auto take = [&items](std::uint16_t count, std::uint16_t at) -> unsigned char* {
    return items.GatherItem(items.Tail(), count, at) ? items.Tail() : nullptr;
  };
  for (;;) {
    if (lines.TakeOnePinLines(items.Tail(), take)) {
      NodeLine(list, items, kNetEnd, 1);
      return true;
    }
    unsigned char* line = nullptr;
    std::uint16_t length = 0;
    bool item = false;
    std::uint16_t separator = kNotFound;
    if (!lines.NextPinLineAt(items.Tail(), &line, &length, &item, &separator)) return false;
    if (!item || IsOneChar(line, length, ')')) {
      NodeLine(list, items, line, length);
      return true;
    }
    items.GatherItem(line, length, separator);
  }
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

void netlist::StrTabCompNET(TString& x) {
  textsFromLines = false;
  x.Remove(' ');
  NetlistItems items{*this};
  ComponentLine(*this, items, x.string, x.leng);
}

void netlist::stringNET(TString& x) {
  textsFromLines = false;
  x.Remove(' ');
  NetlistItems items{*this};
  NetLine(*this, items, x.string, x.leng);
}

std::int16_t netlist::ReadFromFileNET(const TString& filename) {
  mode = 0;
  return ReadFile(filename, [this](TextIn& in) { return ReadNET(in); });
}

// The lines are handled as StrTabCompNET and stringNET would handle them as
// strings; the items are gathered in the reader's buffer, where the node lines
// of a net are prepared, and a node line that is one pin is handed over as
// such.
std::int16_t netlist::ReadNET(TextIn& in) {
  textsFromLines = Empty();
  static_assert(LineSource::kCommonLine <= ReaderItems::kTailRoom, "a node line fits the tail");
  mode = 0;
  std::int16_t rm = kOutside;
  ReaderItems items(*this);
  LineSource lines(in, *this);
  unsigned char* line = nullptr;
  std::uint16_t length = 0;
  for (;;) {
    if (rm == kOutside) {
      // The line that opens a block is read as it is.
      rm = TakeBlockOpening(lines);
      if (rm == kOutside) {
        if (!lines.Next(&line, &length)) break;
        rm = BlockOpenedBy(line, length);
      }
      mode = 0;
      continue;
    }
    // The lines of a block are handled without their spaces.
    if (rm == kComponentBlock && mode == kSkipToEnd && TakeToComponentEnd(lines)) {
      mode = kReferenceLine;
      rm = kOutside;
      continue;
    }
    if (rm == kNetBlock && mode == kNodeLines) {
      if (!ReadNodeLines(*this, lines, items)) break;
    } else {
      if (!lines.NextWithoutBlanks(&line, &length)) break;
      if (rm == kComponentBlock) {
        ComponentLine(*this, items, line, length);
      } else {
        NetLine(*this, items, line, length);
      }
    }
    // A handler that returns in its first state has ended the block.
    if (mode == 0) rm = kOutside;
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
