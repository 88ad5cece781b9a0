// The KiCad reader against its literal reading, its keys for the comparison
// against those of its pins, and at the limit of an atom.

#include <string>
#include <vector>

#include "formats/KicadByPaths.h"
#include "fuzz/Properties.h"
#include "model/MatchingKey.h"
#include "model/NetKeys.h"
#include "model/PinKey.h"
#include "support/Limits.h"
#include "support/TextIn.h"

namespace vardelk::fuzz {

namespace {

bool SameRecords(const Snapshot& a, const Snapshot& b) {
  if (a.nets.size() != b.nets.size() || a.entries.size() != b.entries.size()) return false;
  for (std::size_t i = 0; i < a.nets.size(); ++i) {
    if (a.nets[i].name != b.nets[i].name || !(a.nets[i].pins == b.nets[i].pins)) return false;
  }
  for (std::size_t i = 0; i < a.entries.size(); ++i) {
    if (a.entries[i].comp != b.entries[i].comp || a.entries[i].name != b.entries[i].name) {
      return false;
    }
  }
  return true;
}

// A net named by `atom` as written, with two pins.
std::string NetNamed(const std::string& atom) {
  return "(export (nets (net (name " + atom + ") (node (ref A) (pin 1)) (node (ref B) (pin 1)))))";
}

// The keys made while a net was added, against those made from its pins.
void CheckKeysOfNet(const NetKeys::Net& keyed) {
  std::vector<PinKey> fromPins;
  for (std::int16_t k = 0; k < keyed.net->Items.GetCount(); ++k) {
    fromPins.push_back(MakeKey(keyed.net->Pin(k)));
  }
  SortKeys(fromPins.data(), fromPins.data() + fromPins.size());
  bool same = keyed.size == fromPins.size();
  for (std::size_t i = 0; same && i < fromPins.size(); ++i) {
    same = keyed.keys[i].high == fromPins[i].high && keyed.keys[i].low == fromPins[i].low;
  }
  Require(same, "the keys made while a KiCad net is read are those of its pins",
          "net [" + std::string(keyed.net->name.GetBuffer(), keyed.net->name.Length()) + "]");
}

}  // namespace

void CheckKicadKeys(const std::string& bytes) {
  netlist list;
  list.matchingKeys.MakeWhileAdding(FreshMatchingKey());
  ReadText(list, NetlistFormat::kKicad, bytes);
  Require(list.matchingKeys.nets.size() == static_cast<std::size_t>(list.Items.GetCount()),
          "a KiCad reading that makes keys makes them for every net it adds");
  for (const NetKeys::Net& keyed : list.matchingKeys.nets) CheckKeysOfNet(keyed);
}

void CheckKicadByPaths(const std::string& bytes) {
  netlist read;
  const std::int16_t result = ReadText(read, NetlistFormat::kKicad, bytes);
  netlist literal;
  TextIn in;
  in.OpenMemory(bytes);
  const std::int16_t byPaths = ReadKicadByPaths(literal, in);
  const Snapshot fromReader = TakeSnapshot(read);
  const Snapshot fromPaths = TakeSnapshot(literal);
  if (result == byPaths && read.fault == literal.fault && SameRecords(fromReader, fromPaths)) {
    return;
  }
  Fail("the KiCad reader builds what the literal reading by paths builds",
       "result " + std::to_string(result) + " against " + std::to_string(byPaths) + ", fault " +
           std::to_string(read.fault) + " against " + std::to_string(literal.fault) +
           "\nreader:\n" + Describe(fromReader) + "by paths:\n" + Describe(fromPaths));
}

void CheckAtomLimit() {
  for (std::size_t length : {static_cast<std::size_t>(kMaxStringLength),
                             static_cast<std::size_t>(kMaxStringLength) + 1}) {
    const std::string bare(length, 'A');
    for (const std::string& atom : {bare, "\"" + bare + "\""}) {
      netlist list;
      const std::int16_t result = ReadText(list, NetlistFormat::kKicad, NetNamed(atom));
      const std::string what = "an atom of " + std::to_string(length) + " characters";
      if (length > kMaxStringLength) {
        Require(result == kReadFailed && list.fault == kKicadAtomTooLong,
                "an atom of 65535 characters gives kReadFailed and kKicadAtomTooLong", what);
      } else {
        Require(result == kFileOk && list.Items.GetCount() == 1,
                "an atom of 65534 characters is read", what);
      }
    }
  }
}

}  // namespace vardelk::fuzz
