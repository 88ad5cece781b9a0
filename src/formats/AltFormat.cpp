#include <cstring>

#include "formats/LineSource.h"
#include "formats/TextForms.h"
#include "model/Netlist.h"
#include "platform/ReplaceFile.h"
#include "platform/TextIn.h"

namespace vardelk {

namespace {

enum Section : std::int16_t { kBeforeKeywords = 0, kParts = 1, kNets = 2 };

const unsigned char* FindByte(const unsigned char* from, const unsigned char* end,
                              unsigned char c) {
  return static_cast<const unsigned char*>(
      std::memchr(from, c, static_cast<std::size_t>(end - from)));
}

// One line of a PARTS or NETS section: statements "name = items ;", which
// may share a line or run over several. Each finished statement goes to
// AddComp or AddNet. The handled part of x is cut from its front.
void HandleStatementLine(netlist& list, TString& x, bool parts) {
  const unsigned char* const begin = x.string;
  const unsigned char* const end = begin + x.leng;
  const unsigned char* at = begin;
  for (;;) {
    if (list.mode != 0 && list.mode != 1) list.mode = 0;
    if (list.mode == 0) {
      const unsigned char* equals = FindByte(at, end, '=');
      if (equals == nullptr) break;
      list.namenet.Assign(at, static_cast<std::uint16_t>(equals - at));
      at = equals + 1;
    }
    const unsigned char* semicolon = FindByte(at, end, ';');
    if (semicolon == nullptr) {
      if (list.Gather(at, static_cast<std::uint16_t>(end - at))) list.mode = 1;
      break;
    }
    if (!list.Gather(at, static_cast<std::uint16_t>(semicolon - at))) break;
    at = semicolon + 1;
    if (parts) {
      list.AddComp();
    } else {
      list.AddNet();
    }
    list.mode = 0;
    if (list.fault != kNoFault) break;
  }
  x.Delete(0, static_cast<std::uint16_t>(at - begin));
}

}  // namespace

void netlist::StringTabComp(TString& x) { HandleStatementLine(*this, x, true); }

void netlist::stringALT(TString& x) { HandleStatementLine(*this, x, false); }

std::int16_t netlist::ReadFromFileALT(const TString& filename) {
  TextIn in;
  if (!in.Open(filename.GetBuffer())) return kCannotOpen;
  return ReadALT(in);
}

std::int16_t netlist::ReadALT(TextIn& in) {
  std::int16_t bb = kBeforeKeywords;
  TString line;
  while (NextLine(in, *this, line)) {
    if (bb == kNets) {
      stringALT(line);
    } else if (IsKeywordLine(line, "NETS")) {
      mode = 0;
      bb = kNets;
    } else if (bb == kParts) {
      StringTabComp(line);
    } else if (IsKeywordLine(line, "PARTS")) {
      mode = 0;
      bb = kParts;
    }
  }
  return ReadResult(in, *this);
}

void netlist::WriteALT(TextOut& os) const {
  os << "\nBOARD = ORCAD.PCB;\n"
     << "\n"
     << "PARTS\n"
     << "\n";
  const std::int16_t entries = TComp.GetCount();
  for (std::int16_t i = 0; i < entries; ++i) os << *Entry(i);
  os << "\nNETS\n"
     << "\n";
  const std::int16_t nets = Items.GetCount();
  for (std::int16_t i = 0; i < nets; ++i) os << *Net(i);
}

std::int16_t netlist::WriteToFileALT(const TString& filename) {
  mode = 0;
  ReplaceFile file;
  if (!file.Open(filename.GetBuffer())) return kCannotOpen;
  WriteALT(file.Out());
  return file.Commit() ? kFileOk : kWriteFailed;
}

}  // namespace vardelk
