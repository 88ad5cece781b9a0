#include "model/Netlist.h"

#include <cstring>

#include "support/Limits.h"

namespace vardelk {

namespace {

// What the item lists' bytes are to the splitting: separators (space, comma
// and semicolon), the pin separators "/" and "-", or ordinary.
enum ByteKind : unsigned char { kOrdinary = 0, kSeparator, kSlash, kDash };

struct ByteKinds {
  unsigned char of[256] = {};
  constexpr ByteKinds() : of() {
    of[static_cast<unsigned char>(' ')] = kSeparator;
    of[static_cast<unsigned char>(',')] = kSeparator;
    of[static_cast<unsigned char>(';')] = kSeparator;
    of[static_cast<unsigned char>('/')] = kSlash;
    of[static_cast<unsigned char>('-')] = kDash;
  }
};
constexpr ByteKinds kKinds;

// Calls take(start, length, separator) for each maximal non-empty run of
// `text` that holds no space, comma or semicolon, in order, with the run's
// first "/" as separator, or its first "-" when it has no "/" (null when it
// has neither); stops early when take returns false.
template <typename Take>
void ForEachItem(const TString& text, Take take) {
  const unsigned char* s = text.string;
  const std::uint16_t n = text.leng;
  std::uint16_t i = 0;
  while (i < n) {
    while (i < n && kKinds.of[s[i]] == kSeparator) ++i;
    const std::uint16_t start = i;
    const unsigned char* slash = nullptr;
    const unsigned char* dash = nullptr;
    for (; i < n; ++i) {
      const unsigned char kind = kKinds.of[s[i]];
      if (kind == kOrdinary) continue;
      if (kind == kSeparator) break;
      if (kind == kSlash && slash == nullptr) slash = s + i;
      if (kind == kDash && dash == nullptr) dash = s + i;
    }
    if (i > start &&
        !take(s + start, static_cast<std::uint16_t>(i - start), slash != nullptr ? slash : dash)) {
      return;
    }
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
  ForEachItem(onenet, [&](const unsigned char* token, std::uint16_t length,
                          const unsigned char* separator) {
    if (net->Items.GetCount() == kMaxListCount) {
      fault = kTooManyPins;
      return false;
    }
    net->Items.Add(CreatePinAt(token, length, separator));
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
  ForEachItem(onenet,
              [&](const unsigned char* reference, std::uint16_t length, const unsigned char*) {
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
