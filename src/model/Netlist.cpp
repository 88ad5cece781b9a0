#include "model/Netlist.h"

#include <cstring>

#include "support/Limits.h"

namespace vardelk {

namespace {

// The separators of an item list: space, comma and semicolon.
struct SeparatorTable {
  bool is[256] = {};
  constexpr SeparatorTable() : is() {
    is[static_cast<unsigned char>(' ')] = true;
    is[static_cast<unsigned char>(',')] = true;
    is[static_cast<unsigned char>(';')] = true;
  }
};
constexpr SeparatorTable kSeparators;

bool IsSeparator(unsigned char c) { return kSeparators.is[c]; }

// Calls take(start, length) for each maximal non-empty run of `text` that holds
// no space, comma or semicolon, in order; stops early when take returns false.
template <typename Take>
void ForEachItem(const TString& text, Take take) {
  const unsigned char* s = text.string;
  const std::uint16_t n = text.leng;
  std::uint16_t i = 0;
  while (i < n) {
    while (i < n && IsSeparator(s[i])) ++i;
    const std::uint16_t start = i;
    while (i < n && !IsSeparator(s[i])) ++i;
    if (i > start && !take(s + start, static_cast<std::uint16_t>(i - start))) return;
  }
}

}  // namespace

const char* ReadFaultText(std::int16_t fault) {
  switch (fault) {
    case kLineTooLong:
      return " line longer than 65534 characters\n";
    case kStatementTooLong:
      return " statement longer than 65534 characters\n";
    case kTooManyNets:
      return " more than 32767 nets\n";
    case kTooManyEntries:
      return " more than 32767 component entries\n";
    case kTooManyPins:
      return " more than 32767 pins in one net\n";
    default:
      return nullptr;
  }
}

netlist::netlist() : mode(0), fault(kNoFault) {}

netlist::~netlist() {
  for (AList::LObject* node = Items.last; node != nullptr; node = node->next) {
    delete static_cast<circuit*>(node->obj);
  }
  for (AList::LObject* node = TComp.last; node != nullptr; node = node->next) {
    delete static_cast<CompName*>(node->obj);
  }
}

bool netlist::Gather(const unsigned char* text, std::uint16_t count) {
  const std::uint16_t old = onenet.leng;
  if (static_cast<unsigned>(old) + count + 1 > kMaxStringLength) {
    fault = kStatementTooLong;
    return false;
  }
  onenet.InsertBuff(old, static_cast<std::uint16_t>(count + 1));
  if (count > 0) std::memmove(onenet.string + old, text, count);
  onenet.string[old + count] = ' ';
  return true;
}

std::int16_t netlist::AddNet() {
  namenet.Remove(' ');
  auto* net = new circuit;
  net->name = namenet;
  ForEachItem(onenet, [&](const unsigned char* token, std::uint16_t length) {
    if (net->Items.GetCount() == kMaxListCount) {
      fault = kTooManyPins;
      return false;
    }
    net->Items.Add(CreatePin(token, length));
    return true;
  });
  onenet.ClrStr();
  if (fault != kNoFault || net->Items.GetCount() < 2) {
    delete net;
    return 0;
  }
  if (Items.GetCount() == kMaxListCount) {
    fault = kTooManyNets;
    delete net;
    return 0;
  }
  Items.Add(net);
  return 0;
}

std::int16_t netlist::AddComp() {
  namenet.Remove(' ');
  ForEachItem(onenet, [&](const unsigned char* reference, std::uint16_t length) {
    if (TComp.GetCount() == kMaxListCount) {
      fault = kTooManyEntries;
      return false;
    }
    auto* entry = new CompName;
    entry->Comp = namenet;
    entry->Name.Assign(reference, length);
    TComp.Add(entry);
    return true;
  });
  onenet.ClrStr();
  return 0;
}

void PrepareLine(TString& line) {
  line.Delete(line.Pos('%'), kNotFound);
  line.MakeUpper();
}

}  // namespace vardelk
