#include "formats/LineSource.h"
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

bool IsOneChar(const TString& x, unsigned char c) { return x.leng == 1 && x[0] == c; }

// The block that a line outside blocks opens: only "[" and "(" alone do.
std::int16_t BlockOpenedBy(const TString& line) {
  if (IsOneChar(line, '[')) return kComponentBlock;
  if (IsOneChar(line, '(')) return kNetBlock;
  return kOutside;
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
  if (mode != kReferenceLine && mode != kTypeLine && mode != kSkipToEnd) mode = kReferenceLine;
  x.Remove(' ');
  switch (mode) {
    case kReferenceLine:
      // An empty reference line ends the block at once (mode stays 0).
      if (x.leng == 0) return;
      namenet.ClrStr();
      onenet = x;
      mode = kTypeLine;
      return;
    case kTypeLine:
      if (x.leng == 0) return;
      // The type text goes in with a space on either side.
      if (x.leng + 2u > kMaxStringLength) {
        fault = kStatementTooLong;
        return;
      }
      namenet = ' ' + x + " ";
      AddComp();
      mode = kSkipToEnd;
      return;
    default:
      if (IsOneChar(x, ']')) mode = kReferenceLine;
      return;
  }
}

void netlist::stringNET(TString& x) {
  if (mode != kNetNameLine && mode != kNodeLines) mode = kNetNameLine;
  x.Remove(' ');
  if (mode == kNetNameLine) {
    // An empty net-name line ends the block at once (mode stays 0).
    if (x.leng == 0) return;
    namenet = x;
    onenet.ClrStr();
    mode = kNodeLines;
    return;
  }
  if (IsOneChar(x, ')')) {
    AddNet();
    mode = kNetNameLine;
    return;
  }
  if (x.leng == 0) return;
  Gather(x.string, x.leng);
}

std::int16_t netlist::ReadFromFileNET(const TString& filename) {
  mode = 0;
  return ReadFile(filename, [this](TextIn& in) { return ReadNET(in); });
}

std::int16_t netlist::ReadNET(TextIn& in) {
  mode = 0;
  std::int16_t rm = kOutside;
  TString line;
  while (NextLine(in, *this, line)) {
    if (rm == kOutside) {
      rm = BlockOpenedBy(line);
      mode = 0;
      continue;
    }
    if (rm == kComponentBlock) {
      StrTabCompNET(line);
    } else {
      stringNET(line);
    }
    // A handler that returns in its first state has ended the block.
    if (mode == 0) rm = kOutside;
  }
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
