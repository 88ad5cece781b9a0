#include "formats/NetlistFormat.h"

namespace vardelk {

std::int16_t ReadAs(netlist& list, NetlistFormat format, TextIn& in) {
  switch (format) {
    case NetlistFormat::kAlt:
      return list.ReadALT(in);
    case NetlistFormat::kWrl:
      return list.ReadWRL(in);
    case NetlistFormat::kNet:
      return list.ReadNET(in);
    case NetlistFormat::kKicad:
      return list.ReadKICAD(in);
  }
  return kFileOk;
}

std::int16_t ReadFileAs(netlist& list, NetlistFormat format, const TString& filename) {
  switch (format) {
    case NetlistFormat::kAlt:
      return list.ReadFromFileALT(filename);
    case NetlistFormat::kWrl:
      return list.ReadFromFileWRL(filename);
    case NetlistFormat::kNet:
      return list.ReadFromFileNET(filename);
    case NetlistFormat::kKicad:
      return list.ReadFromFileKICAD(filename);
  }
  return kCannotOpen;
}

}  // namespace vardelk
