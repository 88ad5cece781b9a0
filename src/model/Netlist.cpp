#include "model/Netlist.h"

#include <cstring>

#include "support/Limits.h"
#include "support/PaddedText.h"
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

// Copies a text of count bytes to a block of count + 1 and writes its zero
// byte.
void CopyText(unsigned char* to, const unsigned char* from, std::uint16_t count) {
  CopyPinBytes(to, from, count);
  to[count] = 0;
}

// The stops of an item among the sixteen bytes at a block, of which `left`
// are the text's: its separators, and every place past the text. A block in
// which the item goes on has none but the places from 16 on.
std::uint32_t ItemStops(const SixteenBytes& bytes, std::size_t left) {
  constexpr int kCount = SixteenBytes::kCount;
  return bytes.Of(kItemSeparators) | ~PlacesBelow(left < kCount ? static_cast<int>(left) : kCount);
}

// The place of `at` from `start`, kNotFound for null.
std::uint16_t PlaceFrom(const unsigned char* start, const unsigned char* at) {
  return at != nullptr ? static_cast<std::uint16_t>(at - start) : kNotFound;
}

// ItemAt for an item that goes on past the sixteen bytes from its start,
// whose first "/" and "-" among them are `slash` and `dash` (null for none).
[[gnu::noinline]] std::uint16_t LongItemAt(const unsigned char* start, const unsigned char* end,
                                           const unsigned char* slash, const unsigned char* dash,
                                           std::uint16_t* separator) {
  for (const unsigned char* block = start + SixteenBytes::kCount;; block += SixteenBytes::kCount) {
    const SixteenBytes bytes(block);
    const int stop = __builtin_ctz(ItemStops(bytes, static_cast<std::size_t>(end - block)));
    const std::uint32_t inItem = PlacesBelow(stop);
    const std::uint32_t slashes = bytes.Of(PinSeparatorSearch::kSlash) & inItem;
    const std::uint32_t dashes = bytes.Of(PinSeparatorSearch::kDash) & inItem;
    if (slash == nullptr && slashes != 0) slash = block + __builtin_ctz(slashes);
    if (dash == nullptr && dashes != 0) dash = block + __builtin_ctz(dashes);
    if (stop < SixteenBytes::kCount) {
      *separator = PlaceFrom(start, slash != nullptr ? slash : dash);
      return static_cast<std::uint16_t>(block + stop - start);
    }
  }
}

// The item at `start`, which is not an item separator, up to the first one
// or to `end`, looked at sixteen bytes at a time into the text's pad; with
// the place of its PinSeparator (*separator, kNotFound for none).
[[gnu::always_inline]] inline std::uint16_t ItemAt(const unsigned char* start,
                                                   const unsigned char* end,
                                                   std::uint16_t* separator) {
  const SixteenBytes bytes(start);
  const int stop = __builtin_ctz(ItemStops(bytes, static_cast<std::size_t>(end - start)));
  if (stop < SixteenBytes::kCount) {
    const int found = PinSeparatorSearch::FoundIn(bytes, PlacesBelow(stop));
    *separator = found >= 0 ? static_cast<std::uint16_t>(found) : kNotFound;
    return static_cast<std::uint16_t>(stop);
  }
  const std::uint32_t slashes = bytes.Of(PinSeparatorSearch::kSlash);
  const std::uint32_t dashes = bytes.Of(PinSeparatorSearch::kDash);
  return LongItemAt(start, end, slashes != 0 ? start + __builtin_ctz(slashes) : nullptr,
                    dashes != 0 ? start + __builtin_ctz(dashes) : nullptr, separator);
}

// Calls take(start, length, separator) for each maximal non-empty run of
// s[0, n) that holds no space, comma or semicolon, in order, with the place
// of the run's PinSeparator (kNotFound for none); stops early when take
// returns false. The text has its pad.
template <typename Take>
void ForEachPinItem(const unsigned char* s, std::uint16_t n, Take take) {
  const unsigned char* at = s;
  const unsigned char* const end = s + n;
  for (;;) {
    while (at < end && kItemSeparatorTable.is[*at]) ++at;
    if (at >= end) return;
    std::uint16_t separator = kNotFound;
    const std::uint16_t length = ItemAt(at, end, &separator);
    if (!take(at, length, separator)) return;
    // The item ends at the text's end or at a separator, passed at once.
    at += length + std::size_t{1};
  }
}

// The same for items that are not pins: take(start, length).
template <typename Take>
void ForEachItem(const unsigned char* s, std::uint16_t n, Take take) {
  ForEachPinItem(s, n, [&take](const unsigned char* start, std::uint16_t length, std::uint16_t) {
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
    case kKicadUnbalanced:
      return " unbalanced parentheses in KiCad netlist\n";
    case kKicadUnterminated:
      return " unterminated quoted atom in KiCad netlist\n";
    case kKicadAtomTooLong:
      return " atom longer than 65534 characters in KiCad netlist\n";
    case kKicadPinTooLong:
      return " pin longer than 65534 characters in KiCad netlist\n";
    case kKicadNotExportList:
      return " not a KiCad netlist: not one (export ...) list\n";
    default:
      return nullptr;
  }
}

netlist::netlist() : mode(0), fault(kNoFault), textsFromLines(false) {
  Items.UseStore(&store);
  TComp.UseStore(&store);
}

// The entries of one statement share their value text (see AddCompOf): it
// is given back once, with the first of them.
netlist::~netlist() {
  Items.ForEach([](void* net) { Store::Destroy(static_cast<circuit*>(net)); });
  const unsigned char* shared = nullptr;
  TComp.ForEach([&shared](void* item) {
    auto* entry = static_cast<CompName*>(item);
    const bool sharer = entry->Comp.stored && entry->Comp.string == shared;
    shared = entry->Comp.stored ? entry->Comp.string : nullptr;
    if (sharer) entry->Comp.NullStr();
    Store::Destroy(entry);
  });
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
  AddNetOf(PaddedText(onenet).Text(), onenet.leng);
  onenet.ClrStr();
  return 0;
}

std::int16_t netlist::AddComp() {
  AddCompOf(PaddedText(onenet).Text(), onenet.leng);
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
// net that is not added gives its node back. `Keyed` is the netlist's
// matchingKeys.madeWhileAdding, known to the compiler.
template <bool Keyed, typename ForEachPin>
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
  NetKeys& keys = list.matchingKeys;
  if (Keyed) keys.BeginNet();
  forEachPin([&](const unsigned char* token, std::uint16_t length, std::uint16_t separatorAt) {
    if (pins.Count() == kMaxListCount) {
      list.fault = kTooManyPins;
      return false;
    }
    void* node;
    pin* made = CreatePinIn(list.store, token, length, separatorAt, &node);
    pins.Add(node, made);
    if (Keyed) keys.Add(KeyOfToken(token, length, separatorAt, made));
    return true;
  });
  pins.Done();
  if (list.fault == kNoFault && net->Items.GetCount() >= 2) {
    if (list.Items.GetCount() < kMaxListCount) {
      AList::Appender nets(list.Items);
      nets.Add(netNode, net);
      nets.Done();
      if (Keyed) keys.EndNet(net);
      return;
    }
    list.fault = kTooManyNets;
  }
  if (Keyed) keys.DropNet();
  Store::Destroy(net);
  Store::Give(netNode, sizeof(AList::LObject));
}

// AddNetNamed with the keys made as the netlist asks.
template <typename ForEachPin>
void AddNetNamedKeyed(netlist& list, const unsigned char* name, std::uint16_t nameLength,
                      ForEachPin forEachPin) {
  if (list.matchingKeys.madeWhileAdding) {
    AddNetNamed<true>(list, name, nameLength, forEachPin);
  } else {
    AddNetNamed<false>(list, name, nameLength, forEachPin);
  }
}

}  // namespace

std::int16_t netlist::AddNetOfKeys(const unsigned char* name, std::uint16_t nameLength,
                                   const KeyedPin* keys, std::size_t count) {
  const auto forEachPin = [&](auto take) {
    for (std::size_t i = 0; i < count; ++i) {
      if (!take(keys[i].text, keys[i].length, keys[i].separatorAt)) return;
    }
  };
  AddNetNamedKeyed(*this, name, nameLength, forEachPin);
  return 0;
}

// The net is named by namenet without its blanks.
std::int16_t netlist::AddNetOf(const unsigned char* items, std::uint16_t count) {
  namenet.Remove(' ');
  return AddNetOf(namenet.string, namenet.leng, items, count);
}

std::int16_t netlist::AddNetOf(const unsigned char* name, std::uint16_t nameLength,
                               const unsigned char* items, std::uint16_t count) {
  const auto forEachPin = [&](auto take) { ForEachPinItem(items, count, take); };
  AddNetNamedKeyed(*this, name, nameLength, forEachPin);
  return 0;
}

// The entries take namenet without its blanks.
std::int16_t netlist::AddCompOf(const unsigned char* items, std::uint16_t count) {
  namenet.Remove(' ');
  return AddCompOf(namenet.string, namenet.leng, items, count);
}

// Each entry, its node and its reference are carved together; the entries
// of the statement share one copy of the value, carved with the first of
// them, so that a statement of R references to a value of V characters
// takes R + V bytes of text, not R x V. Nothing changes a value text once
// read: the writers and the report only read it.
std::int16_t netlist::AddCompOf(const unsigned char* name, std::uint16_t nameLength,
                                const unsigned char* items, std::uint16_t count) {
  AList::Appender entries(TComp);
  unsigned char* value = nullptr;
  ForEachItem(items, count, [&](const unsigned char* reference, std::uint16_t length) {
    if (entries.Count() == kMaxListCount) {
      fault = kTooManyEntries;
      return false;
    }
    static constexpr std::size_t kBytes[2] = {sizeof(AList::LObject), sizeof(CompName)};
    void* blocks[2];
    const bool first = value == nullptr;
    const std::size_t textBytes[2] = {first && nameLength > 0 ? nameLength + std::size_t{1} : 0,
                                      length + std::size_t{1}};
    unsigned char* texts[2];
    store.TakeTogether(kBytes, blocks, textBytes, texts);
    if (texts[0] != nullptr) {
      value = texts[0];
      CopyText(value, name, nameLength);
    }
    CopyText(texts[1], reference, length);
    auto* entry = new (blocks[1]) CompName();
    if (nameLength > 0) entry->Comp.HoldStoredText(value, nameLength);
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
