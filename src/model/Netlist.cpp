#include "model/Netlist.h"

#include <cstring>

#include "support/Limits.h"
#include "support/SixteenBytes.h"

namespace vardelk {

namespace {

// IsItemSeparator as a table, for the walks over a list.
struct ItemSeparators {
  bool is[256] = {};
  constexpr ItemSeparators() : is() {
    for (int c = 0; c < 256; ++c) is[c] = IsItemSeparator(static_cast<unsigned char>(c));
  }
};
constexpr ItemSeparators kItemSeparatorTable;

// What a byte is to the items of a net: an item separator, a byte the pin
// separator search must see, or neither (0).
enum PinItemByte : unsigned char { kOtherByte = 0, kItemSeparator = 1, kPinCandidate = 2 };
struct PinItemBytes {
  unsigned char kind[256] = {};
  constexpr PinItemBytes() : kind() {
    for (int c = 0; c < 256; ++c) {
      const auto byte = static_cast<unsigned char>(c);
      if (kItemSeparatorTable.is[byte]) {
        kind[byte] = kItemSeparator;
      } else if (PinSeparatorSearch::IsCandidate(byte)) {
        kind[byte] = kPinCandidate;
      }
    }
  }
};
constexpr PinItemBytes kPinItemBytes;

// The length of the item at `start`, which is not an item separator, when it
// ends within the 16 bytes from there, all of which are in the list; with its
// PinSeparator (*separator, null for none). 0 when it goes on.
std::uint16_t ShortItemAt(const unsigned char* start, const unsigned char** separator) {
  const SixteenBytes bytes(start);
  const std::uint32_t separators = bytes.Of(kItemSeparators);
  if (separators == 0) return 0;
  const int length = __builtin_ctz(separators);
  const std::uint32_t inItem = PlacesBelow(length);
  const int found = PinSeparatorSearch::FoundIn(bytes, inItem);
  *separator = found >= 0 ? start + found : nullptr;
  return static_cast<std::uint16_t>(length);
}

// The length of the item at `start` (0 at `end`), which is not an item
// separator and stands in the last sixteen bytes of a text that ends at `end`
// and has sixteen bytes at least, found from those sixteen bytes: every item
// there ends there. With its PinSeparator (*separator, null for none).
[[gnu::always_inline]] inline std::uint16_t LastItemAt(const unsigned char* start,
                                                       const unsigned char* end,
                                                       const unsigned char** separator) {
  const unsigned char* const base = end - SixteenBytes::kCount;
  const SixteenBytes bytes(base);
  const std::uint32_t stops = bytes.Of(kItemSeparators) | ~PlacesBelow(SixteenBytes::kCount);
  const std::uint32_t fromStart = ~std::uint32_t{0} << (start - base);
  const int last = __builtin_ctz(stops & fromStart);
  const int found = PinSeparatorSearch::FoundIn(bytes, PlacesBelow(last) & fromStart);
  *separator = found >= 0 ? base + found : nullptr;
  return static_cast<std::uint16_t>(base + last - start);
}

// The same for an item anywhere in the text, found byte by byte.
std::uint16_t ItemByteByByte(const unsigned char* start, const unsigned char* end,
                             const unsigned char** separator) {
  PinSeparatorSearch search;
  const unsigned char* at = start;
  for (; at < end; ++at) {
    const unsigned char kind = kPinItemBytes.kind[*at];
    if (kind == kOtherByte) continue;
    if (kind == kItemSeparator) break;
    search.See(at);
  }
  *separator = search.Found();
  return static_cast<std::uint16_t>(at - start);
}

// Copies a text of count bytes to a block of count + 1 and writes its zero
// byte.
void CopyText(unsigned char* to, const unsigned char* from, std::uint16_t count) {
  CopyPinBytes(to, from, count);
  to[count] = 0;
}

// Calls take(start, length, separator) for each maximal non-empty run of
// s[0, n) that holds no space, comma or semicolon, in order, with the run's
// PinSeparator found in the same pass; stops early when take returns false.
// An item that ends within sixteen bytes of its start is found at once, and
// so is every item of the text's last sixteen bytes (from the same sixteen,
// as near the end the sixteen from an item's start would pass the end); only
// a longer item, or one of a text of fewer than sixteen bytes, is walked byte
// by byte.
template <typename Take>
void ForEachPinItem(const unsigned char* s, std::uint16_t n, Take take) {
  const unsigned char* at = s;
  const unsigned char* const end = s + n;
  while (at < end) {
    while (at < end && kItemSeparatorTable.is[*at]) ++at;
    const unsigned char* const start = at;
    const unsigned char* separator = nullptr;
    if (end - start >= SixteenBytes::kCount) {
      const std::uint16_t length = ShortItemAt(start, &separator);
      if (length > 0) {
        // The byte after the item is a separator.
        at = start + length + 1;
        if (!take(start, length, separator)) return;
        continue;
      }
    }
    const std::uint16_t length = end - start < SixteenBytes::kCount && n >= SixteenBytes::kCount
                                     ? LastItemAt(start, end, &separator)
                                     : ItemByteByByte(start, end, &separator);
    at = start + length;
    if (length > 0 && !take(start, length, separator)) return;
  }
}

// The same for items that are not pins: take(start, length).
template <typename Take>
void ForEachItem(const unsigned char* s, std::uint16_t n, Take take) {
  ForEachPinItem(s, n,
                 [&take](const unsigned char* start, std::uint16_t length, const unsigned char*) {
                   return take(start, length);
                 });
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

netlist::netlist() : mode(0), fault(kNoFault), textsFromLines(false) {
  Items.UseStore(&store);
  TComp.UseStore(&store);
}

netlist::~netlist() {
  Items.ForEach([](void* net) { Store::Destroy(static_cast<circuit*>(net)); });
  TComp.ForEach([](void* entry) { Store::Destroy(static_cast<CompName*>(entry)); });
}

bool netlist::Empty() const {
  return Items.GetCount() == 0 && TComp.GetCount() == 0 && onenet.leng == 0 && namenet.leng == 0;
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
  AddNetOf(onenet.string, onenet.leng);
  onenet.ClrStr();
  return 0;
}

std::int16_t netlist::AddComp() {
  AddCompOf(onenet.string, onenet.leng);
  onenet.ClrStr();
  return 0;
}

namespace {

// The records of one statement of NETS: its net, with a pin for each item the
// caller hands to Take (with the place of its PinSeparator), added to the
// list once the items are done, unless the statement broke a limit or has
// fewer than two pins.
//
// The net, its node in the list of nets and its name are carved together; a
// net that is not added gives its node back.
template <typename ForEachPin>
void AddNetNamed(netlist& list, const unsigned char* name, std::uint16_t nameLength,
                 ForEachPin forEachPin) {
  static constexpr std::size_t kBytes[2] = {sizeof(AList::LObject), sizeof(circuit)};
  void* blocks[2];
  const std::size_t nameBytes[1] = {nameLength > 0 ? nameLength + std::size_t{1} : 0};
  unsigned char* nameText[1];
  list.store.TakeTogether(kBytes, blocks, nameBytes, nameText);
  if (nameLength > 0) CopyText(nameText[0], name, nameLength);
  auto* net = new (blocks[1]) circuit(&list.store);
  if (nameLength > 0) net->name.HoldStoredText(nameText[0], nameLength);
  void* const netNode = blocks[0];
  AList::Appender pins(net->Items);
  forEachPin([&](const unsigned char* token, std::uint16_t length, std::uint16_t separatorAt) {
    if (pins.Count() == kMaxListCount) {
      list.fault = kTooManyPins;
      return false;
    }
    void* node;
    pin* made = CreatePinIn(list.store, token, length, separatorAt, &node);
    pins.Add(node, made);
    return true;
  });
  pins.Done();
  if (list.fault == kNoFault && net->Items.GetCount() >= 2) {
    if (list.Items.GetCount() < kMaxListCount) {
      AList::Appender nets(list.Items);
      nets.Add(netNode, net);
      nets.Done();
      return;
    }
    list.fault = kTooManyNets;
  }
  Store::Destroy(net);
  Store::Give(netNode, sizeof(AList::LObject));
}

}  // namespace

// The net is named by namenet without its blanks.
std::int16_t netlist::AddNetOf(const unsigned char* items, std::uint16_t count) {
  namenet.Remove(' ');
  return AddNetOf(namenet.string, namenet.leng, items, count);
}

std::int16_t netlist::AddNetOf(const unsigned char* name, std::uint16_t nameLength,
                               const unsigned char* items, std::uint16_t count) {
  AddNetNamed(*this, name, nameLength, [&](auto take) {
    ForEachPinItem(
        items, count,
        [&take](const unsigned char* token, std::uint16_t length, const unsigned char* separator) {
          return take(token, length, SeparatorPlace(token, separator));
        });
  });
  return 0;
}

std::int16_t netlist::AddNetOfFound(const unsigned char* name, std::uint16_t nameLength,
                                    const unsigned char* items, const PinItem* found,
                                    std::size_t foundCount) {
  AddNetNamed(*this, name, nameLength, [&](auto take) {
    for (const PinItem* item = found; item != found + foundCount; ++item) {
      if (!take(items + item->start, item->length, item->separator)) return;
    }
  });
  return 0;
}

// The entries take namenet without its blanks.
std::int16_t netlist::AddCompOf(const unsigned char* items, std::uint16_t count) {
  namenet.Remove(' ');
  return AddCompOf(namenet.string, namenet.leng, items, count);
}

// Each entry, its node and its two texts are carved together.
std::int16_t netlist::AddCompOf(const unsigned char* name, std::uint16_t nameLength,
                                const unsigned char* items, std::uint16_t count) {
  AList::Appender entries(TComp);
  ForEachItem(items, count, [&](const unsigned char* reference, std::uint16_t length) {
    if (entries.Count() == kMaxListCount) {
      fault = kTooManyEntries;
      return false;
    }
    static constexpr std::size_t kBytes[2] = {sizeof(AList::LObject), sizeof(CompName)};
    void* blocks[2];
    const std::size_t textBytes[2] = {nameLength > 0 ? nameLength + std::size_t{1} : 0,
                                      length + std::size_t{1}};
    unsigned char* texts[2];
    store.TakeTogether(kBytes, blocks, textBytes, texts);
    if (nameLength > 0) CopyText(texts[0], name, nameLength);
    CopyText(texts[1], reference, length);
    auto* entry = new (blocks[1]) CompName();
    if (nameLength > 0) entry->Comp.HoldStoredText(texts[0], nameLength);
    entry->Name.HoldStoredText(texts[1], length);
    entries.Add(blocks[0], entry);
    return true;
  });
  entries.Done();
  return 0;
}

void PrepareLine(TString& line) {
  line.Delete(line.Pos('%'), kNotFound);
  line.MakeUpper();
}

}  // namespace vardelk
