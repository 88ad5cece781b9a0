#pragma once

#include <cstdint>

#include "model/Netlist.h"
#include "support/TString.h"
#include "support/TextIn.h"

namespace vardelk {

// The netlist formats that the readers take.
enum class NetlistFormat { kAlt, kWrl, kNet, kKicad };

// Reads the stream `in` into `list` with the reader of `format` (ReadALT,
// ReadWRL, ReadNET or ReadKICAD).
std::int16_t ReadAs(netlist& list, NetlistFormat format, TextIn& in);
// Reads the file `filename` into `list` with the reader of `format`
// (ReadFromFileALT, ...).
std::int16_t ReadFileAs(netlist& list, NetlistFormat format, const TString& filename);

}  // namespace vardelk
