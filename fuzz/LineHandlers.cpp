#include <string>

#include "formats/ReadingByHandlers.h"
#include "fuzz/Properties.h"
#include "support/TextIn.h"

namespace vardelk::fuzz {

namespace {

bool SameNets(const Snapshot& a, const Snapshot& b) {
  if (a.nets.size() != b.nets.size()) return false;
  for (std::size_t i = 0; i < a.nets.size(); ++i) {
    if (a.nets[i].name != b.nets[i].name || !(a.nets[i].pins == b.nets[i].pins)) return false;
  }
  return true;
}

bool SameEntries(const Snapshot& a, const Snapshot& b) {
  if (a.entries.size() != b.entries.size()) return false;
  for (std::size_t i = 0; i < a.entries.size(); ++i) {
    if (a.entries[i].comp != b.entries[i].comp || a.entries[i].name != b.entries[i].name) {
      return false;
    }
  }
  return true;
}

std::int16_t ReadByHandlers(netlist& list, NetlistFormat format, const std::string& bytes) {
  TextIn in;
  in.OpenMemory(bytes);
  switch (format) {
    case NetlistFormat::kAlt:
      return ReadAltByHandlers(list, in);
    case NetlistFormat::kWrl:
      return ReadWrlByHandlers(list, in);
    default:
      return ReadNetByHandlers(list, in);
  }
}

}  // namespace

// The literal reading gives each line to the line handlers as a string, with
// the reader's rules around them.
void CheckLineHandlers(NetlistFormat format, const std::string& bytes) {
  netlist read;
  const std::int16_t result = ReadText(read, format, bytes);
  netlist handled;
  const std::int16_t literal = ReadByHandlers(handled, format, bytes);
  const Snapshot fromReader = TakeSnapshot(read);
  const Snapshot fromHandlers = TakeSnapshot(handled);
  // The details are made only for a failure: they repeat every entry's value.
  if (result == literal && read.fault == handled.fault && SameNets(fromReader, fromHandlers) &&
      SameEntries(fromReader, fromHandlers)) {
    return;
  }
  Fail("the reader builds what its line handlers build from the lines as strings",
       "result " + std::to_string(result) + " against " + std::to_string(literal) + ", fault " +
           std::to_string(read.fault) + " against " + std::to_string(handled.fault) +
           "\nreader:\n" + Describe(fromReader) + "handlers:\n" + Describe(fromHandlers));
}

}  // namespace vardelk::fuzz
