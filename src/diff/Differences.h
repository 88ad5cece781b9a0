#pragma once

#include "diff/FileFormat.h"
#include "diff/FileNets.h"
#include "diff/NetDifferences.h"
#include "diff/PartDifferences.h"
#include "model/Netlist.h"

namespace vardelk {

// One of the two files as read: its netlist, its nets as the differences see
// them and the format it was read as.
struct InputFile {
  const netlist* list;
  const FileNets* pins;
  NetlistFormat format;
};

// What a report shows: the two files and how they differ.
struct Differences {
  InputFile files[2];
  NetDifferences nets;
  PartDifferences parts;
  bool names = false;  // renamed nets were looked for

  // No net without a partner, and no difference of component entries when
  // they were compared. Renamed nets do not count: names take no part in the
  // comparison.
  bool Same() const {
    return nets.changed.empty() && nets.only1.empty() && nets.only2.empty() &&
           parts.changed.empty() && parts.only1.empty() && parts.only2.empty();
  }
};

}  // namespace vardelk
