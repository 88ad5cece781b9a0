#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "diff/FileNets.h"
#include "diff/TextPairKeys.h"
#include "model/Netlist.h"

namespace vardelk {

// A pin that more than this many unmatched nets of file 2 hold, such as a
// ground shared by every net of a broken file, is passed over in the search
// for changed nets: it neither proposes a partner nor counts as shared. So the
// search costs at most this many steps per pin, whatever the input.
constexpr std::size_t kMostHolders = 64;

// An unmatched net of file 1 and the unmatched net of file 2 that shares most
// of its pins, with the pins that only one of them lists: moved[first,
// first + only1) are in net1 and not in net2, the only2 after them the other
// way round, each part in pin order (by device, then namepin, as bytes). A pin
// listed more often in one net counts as often as it is listed more.
struct ChangedNet {
  std::int16_t net1;
  std::int16_t net2;
  std::size_t first;
  std::size_t only1;
  std::size_t only2;
};

// A net of file 1 and its partner in file 2 (the same pins) under another
// name.
struct RenamedNet {
  std::int16_t net1;
  std::int16_t net2;
};

// How the nets of two netlists differ, after netlist::operator== has tagged
// them; each netlist is given by its FileNets, taken before. Nets are given
// by their positions in their netlists.
struct NetDifferences {
  std::int16_t matching = 0;        // pairs of nets with the same pins
  std::vector<ChangedNet> changed;  // in the order of file 1
  std::vector<std::int16_t> only1;  // unmatched and unpaired, in list order
  std::vector<std::int16_t> only2;
  std::vector<RenamedNet> renamed;   // in the order of file 1; only when asked
  std::vector<std::uint32_t> moved;  // keys of `pins`
  TextPairKeys pins;                 // (device, namepin)

  const TString& Device(std::uint32_t key) const { return pins.First(key); }
  const TString& Namepin(std::uint32_t key) const { return pins.Second(key); }
};

// The pairing of changed nets: each unmatched net of file 1, in list order,
// is paired with the unmatched net of file 2, not paired yet, that shares the
// most pins with it (a pin counted as often as both list it), the earlier in
// list order among equals; a net that shares no pin (kMostHolders aside)
// stays unpaired. Fills out->changed, out->only1, out->only2 and out->moved.
void FindChangedNets(const FileNets& pins1, const FileNets& pins2, NetDifferences* out);

// The pairs of nets with the same pins that netlist::operator== made (first
// fit in list order: the k-th net of file 1 with some pins takes the k-th
// net of file 2 with the same pins) whose names differ. Fills out->renamed.
void FindRenamedNets(const FileNets& pins1, const FileNets& pins2, NetDifferences* out);

// Everything above; renamed nets only when `renames`.
void FindNetDifferences(const FileNets& pins1, const FileNets& pins2, bool renames,
                        NetDifferences* out);

}  // namespace vardelk
