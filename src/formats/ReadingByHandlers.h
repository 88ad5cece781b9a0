#pragma once

#include <cstdint>

#include "model/Netlist.h"
#include "support/TextIn.h"

namespace vardelk {

// The literal readings of a stream, slow, which the readers are checked
// against: each line taken with TString's operator>>, prepared with
// PrepareLine and handed to the format's line handlers as a string, with the
// rules of the reader around them (the sections of ALT, the blocks of NET,
// the net that the end of a WRL input completes). Each gives what the
// reader gives: kFileOk, or kReadFailed with list.fault telling why.
std::int16_t ReadAltByHandlers(netlist& list, TextIn& in);
std::int16_t ReadWrlByHandlers(netlist& list, TextIn& in);
std::int16_t ReadNetByHandlers(netlist& list, TextIn& in);

}  // namespace vardelk
