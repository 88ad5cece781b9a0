#pragma once

#include <cstdint>

#include "model/Netlist.h"
#include "support/TextIn.h"

namespace vardelk {

// The literal reading of a KiCad netlist, slow, which the reader is checked
// against: the whole stream taken with TextIn::get, cut into a list of
// tokens, and each list placed by the path of heads from the outermost list
// down to it (EXPORT NETS NET NODE REF, say), as the layout is written. It
// gives what ReadKICAD gives: kFileOk, or kReadFailed with list.fault
// telling why, with the same records before it.
std::int16_t ReadKicadByPaths(netlist& list, TextIn& in);

}  // namespace vardelk
