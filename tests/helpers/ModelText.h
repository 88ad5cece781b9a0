#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "helpers/StringText.h"
#include "model/Netlist.h"
#include "support/TString.h"
#include "support/TextIn.h"

namespace vardelk::testing {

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

// Everything a reader leaves in `list`: nets, entries, the gathered text, the
// pending name, the handlers' state and the fault.
inline std::string ReaderState(const netlist& list) {
  std::string out;
  for (const std::string& net : Nets(list)) out += net + "\n";
  for (const std::string& entry : Entries(list)) out += entry + "\n";
  out += "onenet [" + Str(list.onenet) + "] namenet [" + Str(list.namenet) + "] mode " +
         std::to_string(list.mode) + " fault " + std::to_string(list.fault);
  return out;
}

// A text of up to `lines` lines, each drawn from `pieces`, the last one with
// or without its line feed.
template <std::size_t N>
std::string RandomLines(std::uint32_t seed, const char* const (&pieces)[N], int lines) {
  std::mt19937 random(seed);
  std::string text;
  const int count = static_cast<int>(random() % static_cast<std::uint32_t>(lines));
  for (int i = 0; i < count; ++i) {
    text += pieces[random() % N];
    if (i + 1 < count || random() % 2 == 0) text += "\n";
  }
  return text;
}

// Reads `text` into `list` with one of the literal readings of
// ReadingByHandlers.h, as ExpectTheSameAsByHandlers calls its byHandlers.
template <std::int16_t (*Reading)(netlist&, TextIn&)>
void ByHandlers(netlist& list, const std::string& text) {
  TextIn in;
  in.OpenMemory(text);
  Reading(list, in);
}

// Reading `text` with `read` leaves in a netlist what reading it with
// `byHandlers` (line by line through the line handlers, as strings) leaves.
template <typename Read, typename ByHandlers>
void ExpectTheSameAsByHandlers(const std::string& text, Read read, ByHandlers byHandlers) {
  netlist scanned;
  netlist byLine;
  read(scanned, text);
  byHandlers(byLine, text);
  EXPECT_EQ(ReaderState(scanned), ReaderState(byLine)) << text;
}

// The same for 400 random texts of up to 40 lines drawn from `pieces`.
template <std::size_t N, typename Read, typename ByHandlers>
void ExpectTheSameAsByHandlersOnRandomTexts(const char* const (&pieces)[N], Read read,
                                            ByHandlers byHandlers) {
  for (std::uint32_t seed = 0; seed < 400; ++seed) {
    ExpectTheSameAsByHandlers(RandomLines(seed, pieces, 40), read, byHandlers);
  }
}

}  // namespace vardelk::testing
