#include "BoardText.h"

#include <algorithm>

namespace vardelk::bench {

namespace {

// Parts statements of one value hold at most this many references.
constexpr std::size_t kRefsPerStatement = 64;
constexpr std::size_t kRefsPerPartsLine = 8;
// References of one NET component block.
constexpr std::size_t kRefsPerBlock = 3;
// The column where the pins of a WRL header line begin.
constexpr std::size_t kWrlPinColumn = 7;
// A WRL name line holds at most this many characters.
constexpr std::size_t kWrlNameLine = 6;

// Expects bare "\n" line ends, so it must run once, over the finished text. The reserve is only a
// guess that avoids most regrowth.
std::string ToCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void AppendPin(std::string& out, const BoardPin& p, char separator) {
  out += p.device;
  out += separator;
  out += p.name;
}

// Runs of consecutive entries with the same value, each at most `most` long:
// calls take(first, count) for each run in order.
template <typename Take>
void ForEachValueRun(const Board& board, std::size_t most, Take take) {
  // With `most` 3, the values A A A A B give the runs (0, 3), (3, 1) and (4, 1). Equal values that
  // are not neighbours form separate runs, so shuffled parts give shorter ones.
  std::size_t i = 0;
  while (i < board.parts.size()) {
    std::size_t j = i + 1;
    while (j < board.parts.size() && j - i < most && board.parts[j].value == board.parts[i].value) {
      ++j;
    }
    take(i, j - i);
    i = j;
  }
}

void AppendPartsStatement(std::string& out, const Board& board, std::size_t first,
                          std::size_t count) {
  out += board.parts[first].value;
  out += " = ";
  for (std::size_t k = 0; k < count; ++k) {
    out += board.parts[first + k].ref;
    // Leaves before the separator, so neither a comma nor a line break comes before the ";".
    if (k + 1 == count) break;
    out += ", ";
    if ((k + 1) % kRefsPerPartsLine == 0) out += "\n    ";
  }
  out += ";\n";
}

bool WrlNameAlone(const BoardNet& net) {
  return net.layout.nameAlone && net.name.size() <= kWrlNameLine;
}

// Rounds up: 13 pins at 6 a line give (13 + 5) / 6 = 3 lines. `perLine` must not be zero.
std::size_t PinLines(const BoardNet& net) {
  const auto k = static_cast<std::size_t>(net.layout.perLine);
  return (net.pins.size() + k - 1) / k;
}

void AppendWrlNet(std::string& out, const BoardNet& net) {
  const auto k = static_cast<std::size_t>(net.layout.perLine);
  const std::string indent(static_cast<std::size_t>(net.layout.indent), ' ');
  std::size_t i = 0;
  out += net.name;
  if (WrlNameAlone(net)) {
    out += '\n';
  } else {
    // Pads short names to the pin column, so GND gets 4 blanks; a name that reaches the column
    // gets one.
    out += std::string(net.name.size() < kWrlPinColumn ? kWrlPinColumn - net.name.size() : 1, ' ');
    for (; i < std::min(k, net.pins.size()); ++i) {
      if (i > 0) out += ' ';
      AppendPin(out, net.pins[i], '-');
    }
    out += '\n';
  }
  // `i` goes on from the pins already on the header line, or from 0 when the name stands alone.
  while (i < net.pins.size()) {
    out += indent;
    for (std::size_t on = 0; on < k && i < net.pins.size(); ++on, ++i) {
      if (on > 0) out += ' ';
      AppendPin(out, net.pins[i], '-');
    }
    out += '\n';
  }
}

void AppendNetBlock(std::string& out, const BoardNet& net) {
  out += "(\n";
  out += net.name;
  out += '\n';
  for (const BoardPin& p : net.pins) {
    AppendPin(out, p, '-');
    out += '\n';
  }
  out += ")\n";
}

void AppendComponentBlock(std::string& out, const Board& board, std::size_t first,
                          std::size_t count) {
  out += "[\n";
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) out += ',';
    out += board.parts[first + k].ref;
  }
  out += '\n';
  out += board.parts[first].value;
  out += '\n';
  out += board.parts[first].footprint;
  out += "\n\n\n]\n";
}

// A text as a KiCad quoted atom.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void AppendKicadComp(std::string& out, const BoardPart& part) {
  out += "    (comp (ref " + Quoted(part.ref) + ")\n";
  out += "      (value " + Quoted(part.value) + ")\n";
  out += "      (footprint " + Quoted(part.footprint) + ")\n";
  out += "      (libsource (lib \"Device\") (part " + Quoted(part.value) + "))\n";
  out += "      (sheetpath (names \"/\") (tstamps \"/\")))\n";
}

void AppendKicadNet(std::string& out, const BoardNet& net, std::size_t code) {
  out += "    (net (code \"" + std::to_string(code) + "\") (name " + Quoted(net.name) + ")";
  for (const BoardPin& p : net.pins) {
    out += "\n      (node (ref " + Quoted(p.device) + ") (pin " + Quoted(p.name) +
           ") (pintype \"passive\"))";
  }
  out += ")\n";
}

}  // namespace

// Keeps "\n" line ends, which AltGathered counts. Names and pins must hold no "=" or ";", since
// the first of each marks where the pins begin and end.
std::string AltStatement(const BoardNet& net) {
  const auto k = static_cast<std::size_t>(net.layout.perLine);
  const std::string indent(static_cast<std::size_t>(net.layout.indent), ' ');
  const char* separator = net.layout.spacedCommas ? " , " : ", ";
  std::string out = net.name;
  out += net.layout.nameAlone ? " =\n" + indent : std::string(" = ");
  for (std::size_t i = 0; i < net.pins.size(); ++i) {
    AppendPin(out, net.pins[i], '/');
    if (i + 1 == net.pins.size()) break;
    out += separator;
    // The break comes after the separator, so a continued line ends in a comma or a comma and a
    // blank.
    if ((i + 1) % k == 0) {
      out += '\n';
      out += indent;
    }
  }
  out += ";\n";
  return out;
}

std::string AltText(const Board& board, const std::string& title) {
  std::string out = "% " + title + "\nBOARD = ORCAD.PCB;\n\nPARTS\n\n";
  ForEachValueRun(board, kRefsPerStatement, [&](std::size_t first, std::size_t count) {
    AppendPartsStatement(out, board, first, count);
  });
  out += "\nNETS\n\n";
  for (const BoardNet& net : board.nets) out += AltStatement(net);
  return ToCrLf(out);
}

std::string WrlText(const Board& board, const std::string& title) {
  std::string out = "% " + title + "\n";
  for (const BoardNet& net : board.nets) AppendWrlNet(out, net);
  return out;
}

std::string NetText(const Board& board, const std::string& title) {
  std::string out = "% " + title + "\n";
  ForEachValueRun(board, kRefsPerBlock, [&](std::size_t first, std::size_t count) {
    AppendComponentBlock(out, board, first, count);
  });
  for (const BoardNet& net : board.nets) AppendNetBlock(out, net);
  return ToCrLf(out);
}

std::string KicadText(const Board& board, const std::string& title) {
  std::string out = "(export (version \"E\")\n  (design\n    (source " + Quoted(title) +
                    ")\n    (tool \"Eeschema 8.0.2\"))\n  (components\n";
  for (const BoardPart& part : board.parts) AppendKicadComp(out, part);
  out += "  )\n  (nets\n";
  for (std::size_t i = 0; i < board.nets.size(); ++i) AppendKicadNet(out, board.nets[i], i + 1);
  out += "  ))\n";
  return out;
}

std::size_t AltGathered(const BoardNet& net) {
  // Every piece of the statement from its "=" to its ";" is gathered with one
  // space: the pieces are the statement's lines, cut at both ends.
  const std::string text = AltStatement(net);
  const std::size_t from = text.find('=') + 1;
  const std::size_t to = text.find(';');
  const auto breaks =
      static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(from),
                                          text.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
  // For "N1 = U1/2 , R3/1;" this is 12 characters and no break, so 12 + 1 = 13. Each break gives
  // way to one blank, so the sum is always the span plus one.
  return (to - from - breaks) + (breaks + 1);
}

// U1-2 and R3-1 on one line count 1 + 5 + 5 = 11. The line count holds for both layouts, because a
// header line takes as many pins as any other.
std::size_t WrlGathered(const BoardNet& net) {
  // Each line's pins arrive as one blank and the pin each, then one blank.
  std::size_t total = PinLines(net);
  for (const BoardPin& p : net.pins) total += 1 + p.device.size() + 1 + p.name.size();
  return total;
}

// Each pin is followed by one blank, so U1-2 and R3-1 count 10; the layout plays no part.
std::size_t NetGathered(const BoardNet& net) {
  std::size_t total = 0;
  for (const BoardPin& p : net.pins) total += p.device.size() + 1 + p.name.size() + 1;
  return total;
}

// A net within the limit by this count fits all three formats. ALT and WRL counts depend on the
// layout, so measure again after changing it.
std::size_t MostGathered(const BoardNet& net) {
  return std::max({AltGathered(net), WrlGathered(net), NetGathered(net)});
}

}  // namespace vardelk::bench
