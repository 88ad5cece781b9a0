#pragma once

#include <cstdint>
#include <vector>

#include "model/Netlist.h"

namespace vardelk {

// An entry of file 1 and one of file 2 with the same reference and another
// value.
struct ChangedValue {
  std::int16_t entry1;
  std::int16_t entry2;
};

// How the component entries of two netlists differ. Entries are given by their
// positions in TComp.
struct PartDifferences {
  bool compared = false;
  std::int16_t matching = 0;          // pairs of entries with the same reference and value
  std::vector<ChangedValue> changed;  // in the order of file 1
  std::vector<std::int16_t> only1;    // in list order
  std::vector<std::int16_t> only2;
};

// Compares the entries by reference (Name) and value (Comp). First the entries
// with the same reference and value pair off, first fit in list order; then
// the entries left with the same reference pair off in list order, as a value
// changed; the rest are only in one file. A reference that a file lists more
// than once takes part once for each time it is listed.
void FindPartDifferences(const netlist& one, const netlist& two, PartDifferences* out);

}  // namespace vardelk
