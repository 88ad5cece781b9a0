#include "formats/ReadingByHandlers.h"

#include "formats/Blanks.h"
#include "formats/NetlistFile.h"
#include "support/TString.h"

namespace vardelk {

namespace {

// The next line as the readers take it; false at the end or after a fault.
bool NextLine(netlist& list, TextIn& in, TString& line) {
  if (list.fault != kNoFault || !(in >> line)) return false;
  PrepareLine(line);
  return true;
}

}  // namespace

std::int16_t ReadAltByHandlers(netlist& list, TextIn& in) {
  enum Section { kBeforeKeywords, kParts, kNets };
  Section section = kBeforeKeywords;
  TString line;
  while (NextLine(list, in, line)) {
    if (section == kNets) {
      list.stringALT(line);
    } else if (IsKeywordLine(line, "NETS")) {
      list.mode = 0;
      section = kNets;
    } else if (section == kParts) {
      list.StringTabComp(line);
    } else if (IsKeywordLine(line, "PARTS")) {
      list.mode = 0;
      section = kParts;
    }
  }
  return ReadResult(in, list);
}

std::int16_t ReadWrlByHandlers(netlist& list, TextIn& in) {
  constexpr std::int16_t kInNet = 1;
  list.mode = 0;
  TString line;
  while (NextLine(list, in, line)) list.stringWRL(line);
  if (ReadResult(in, list) != kFileOk) return kReadFailed;
  if (list.mode == kInNet) list.AddNet();
  return ReadResult(in, list);
}

// A block handler that returns in its first state has ended the block.
std::int16_t ReadNetByHandlers(netlist& list, TextIn& in) {
  enum Block { kOutside, kComponentBlock, kNetBlock };
  list.mode = 0;
  Block block = kOutside;
  TString line;
  while (NextLine(list, in, line)) {
    if (block == kOutside) {
      block = line == "[" ? kComponentBlock : line == "(" ? kNetBlock : kOutside;
      list.mode = 0;
      continue;
    }
    if (block == kComponentBlock) {
      list.StrTabCompNET(line);
    } else {
      list.stringNET(line);
    }
    if (list.mode == 0) block = kOutside;
  }
  return ReadResult(in, list);
}

}  // namespace vardelk
