#include <string>

#include "fuzz/Properties.h"
#include "platform/TextIn.h"
#include "support/TString.h"

namespace vardelk::fuzz {

namespace {

bool SameNets(const Snapshot& a, const Snapshot& b) {
  if (a.nets.size() != b.nets.size()) return false;
  for (std::size_t i = 0; i < a.nets.size(); ++i) {
    if (a.nets[i].name != b.nets[i].name || !(a.nets[i].pins == b.nets[i].pins)) return false;
  }
  return true;
}

}  // namespace

// The line handler given each line as a string, as the reader would see it;
// the end of the input completes the net being read. An overlong line ends
// the reader with kLineTooLong, which the handler does not know: no check
// then.
void CheckLineHandlers(Format format, const std::string& bytes) {
  if (format != Format::kWrl) return;
  netlist read;
  ReadText(read, format, bytes);
  netlist handled;
  TextIn in;
  in.OpenMemory(bytes);
  handled.mode = 0;
  TString line;
  while (handled.fault == kNoFault && in >> line) {
    PrepareLine(line);
    handled.stringWRL(line);
  }
  if (in.overlong()) return;
  if (handled.fault == kNoFault && handled.mode == 1) handled.AddNet();
  const Snapshot fromReader = TakeSnapshot(read);
  const Snapshot fromHandler = TakeSnapshot(handled);
  Require(read.fault == handled.fault && SameNets(fromReader, fromHandler),
          "the reader builds what its line handler builds from the lines as strings",
          "fault " + std::to_string(read.fault) + " against " + std::to_string(handled.fault) +
              "\nreader:\n" + Describe(fromReader) + "handler:\n" + Describe(fromHandler));
}

}  // namespace vardelk::fuzz
