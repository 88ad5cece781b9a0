#include <cstring>

#include "formats/Blanks.h"
#include "formats/LineSource.h"
#include "formats/NetlistFile.h"
#include "formats/Statement.h"
#include "formats/TextForms.h"
#include "model/Netlist.h"
#include "support/ExactForms.h"
#include "support/Limits.h"
#include "support/PaddedText.h"
#include "support/TextIn.h"

namespace vardelk {

namespace {

enum Section : std::int16_t { kBeforeKeywords = 0, kParts = 1, kNets = 2 };

// The statement states of the section handlers (netlist::mode).
enum StatementState : std::int16_t { kBetweenStatements = 0, kInStatement = 1 };

const unsigned char* FindByte(const unsigned char* from, const unsigned char* end,
                              unsigned char c) {
  return static_cast<const unsigned char*>(
      std::memchr(from, c, static_cast<std::size_t>(end - from)));
}

// Ends a statement with its last piece, piece[0, count): AddComp or AddNet,
// on the piece where it stands when nothing was gathered before it. False,
// with the fault set, when the statement is too long.
bool Complete(Statement& items, const unsigned char* piece, std::uint16_t count, bool parts) {
  if (items.Length() != 0 || count + 1u > kMaxStringLength) {
    if (!items.Gather(piece, count)) return false;
    if (parts) {
      items.AddComp();
    } else {
      items.AddNet();
    }
    return true;
  }
  if (parts) {
    items.AddCompOf(piece, count);
  } else {
    items.AddNetOf(piece, count);
  }
  return true;
}

// One line of a PARTS or NETS section, line[0, length): statements "name =
// items ;", which may share a line or run over several. Each finished
// statement goes to AddComp or AddNet. Returns how much of the line was
// handled, from its front.
std::uint16_t HandleStatementLine(netlist& list, Statement& items, const unsigned char* line,
                                  std::uint16_t length, bool parts) {
  const unsigned char* const begin = line;
  const unsigned char* const end = begin + length;
  const unsigned char* at = begin;
  for (;;) {
    if (list.mode != kBetweenStatements && list.mode != kInStatement) {
      list.mode = kBetweenStatements;
    }
    const unsigned char* semicolon = nullptr;
    if (list.mode == kBetweenStatements) {
      const unsigned char* equals = FindByte(at, end, '=');
      if (equals == nullptr) break;
      semicolon = FindByte(equals + 1, end, ';');
      items.AssignName(at, static_cast<std::uint16_t>(equals - at));
      at = equals + 1;
    } else {
      semicolon = FindByte(at, end, ';');
    }
    if (semicolon == nullptr) {
      if (items.Gather(at, static_cast<std::uint16_t>(end - at))) list.mode = kInStatement;
      break;
    }
    if (!Complete(items, at, static_cast<std::uint16_t>(semicolon - at), parts)) break;
    at = semicolon + 1;
    list.mode = kBetweenStatements;
    if (list.fault != kNoFault) break;
  }
  return static_cast<std::uint16_t>(at - begin);
}

// The handler is given a padded copy of x; the handled part of x is cut
// from its front.
void HandleStatementLine(netlist& list, TString& x, bool parts) {
  PaddedText line(x);
  Statement items(list);
  x.Delete(0, HandleStatementLine(list, items, line.Text(), line.Length(), parts));
  items.HandOver();
}

}  // namespace

void netlist::StringTabComp(TString& x) {
  textsFromLines = false;
  HandleStatementLine(*this, x, true);
}

void netlist::stringALT(TString& x) {
  textsFromLines = false;
  HandleStatementLine(*this, x, false);
}

std::int16_t netlist::ReadFromFileALT(const TString& filename) {
  return ReadFile(filename, [this](TextIn& in) { return ReadALT(in); });
}

// The lines are handled where the scanner holds them, as stringALT and
// StringTabComp handle them as strings.
std::int16_t netlist::ReadALT(TextIn& in) {
  textsFromLines = Empty();
  std::int16_t bb = kBeforeKeywords;
  Statement items(*this);
  LineSource lines(in, *this);
  unsigned char* line = nullptr;
  std::uint16_t length = 0;
  while (lines.Next(&line, &length)) {
    if (bb == kNets) {
      HandleStatementLine(*this, items, line, length, false);
    } else if (IsKeywordLine(line, length, "NETS")) {
      mode = kBetweenStatements;
      bb = kNets;
    } else if (bb == kParts) {
      HandleStatementLine(*this, items, line, length, true);
    } else if (IsKeywordLine(line, length, "PARTS")) {
      mode = kBetweenStatements;
      bb = kParts;
    }
  }
  items.HandOver();
  return ReadResult(in, *this);
}

void netlist::WriteALT(TextOut& os) const {
  TextBatch out(os);
  out.AddText(
      "\nBOARD = ORCAD.PCB;\n"
      "\n"
      "PARTS\n"
      "\n");
  // Texts known clean are put without a look at their bytes, the writer's
  // fast path; the exact form looks at every text.
  const TextBytes texts = textsFromLines && !kExactForms ? TextBytes::kClean : TextBytes::kAny;
  AddEntryForms(out, TComp, texts);
  out.AddText(
      "\nNETS\n"
      "\n");
  AddNetForms(out, Items, texts);
}

std::int16_t netlist::WriteToFileALT(const TString& filename) {
  mode = kBetweenStatements;
  return WriteFile(filename, [this](TextOut& os) { WriteALT(os); });
}

}  // namespace vardelk
