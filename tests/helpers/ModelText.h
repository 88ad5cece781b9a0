#pragma once

#include <string>
#include <vector>

#include "model/Netlist.h"
#include "platform/TextIn.h"
#include "support/TString.h"

namespace vardelk::testing {

inline std::string Str(const TString& s) { return std::string(s.GetBuffer(), s.Length()); }

// A net as "NAME: D/P D/P ..." in list order.
inline std::string NetText(const circuit& net) {
  std::string out = Str(net.name) + ":";
  for (std::int16_t i = 0; i < net.Items.GetCount(); ++i) {
    out += " " + Str(net.Pin(i)->device) + "/" + Str(net.Pin(i)->namepin);
  }
  return out;
}

inline std::vector<std::string> Nets(const netlist& list) {
  std::vector<std::string> out;
  for (std::int16_t i = 0; i < list.Items.GetCount(); ++i) out.push_back(NetText(*list.Net(i)));
  return out;
}

// Entries as "COMP=NAME".
inline std::vector<std::string> Entries(const netlist& list) {
  std::vector<std::string> out;
  for (std::int16_t i = 0; i < list.TComp.GetCount(); ++i) {
    out.push_back(Str(list.Entry(i)->Comp) + "=" + Str(list.Entry(i)->Name));
  }
  return out;
}

inline std::vector<int> Tags(const netlist& list) {
  std::vector<int> out;
  for (std::int16_t i = 0; i < list.Items.GetCount(); ++i) out.push_back(list.Net(i)->tag);
  return out;
}

// Reads ALT text from memory into `list`; returns the reader's result.
inline int ReadAltText(netlist& list, const std::string& text) {
  TextIn in;
  in.OpenMemory(text);
  return list.ReadALT(in);
}

}  // namespace vardelk::testing
