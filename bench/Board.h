#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vardelk::bench {

// One pin of a generated board: a reference designator and a pin name, such
// as U12 and 14, written U12/14 in ALT files and U12-14 in WRL and NET files.
struct BoardPin {
  std::string device;
  std::string name;
};

bool operator==(const BoardPin& a, const BoardPin& b);
bool operator<(const BoardPin& a, const BoardPin& b);

// How a net is laid out on the lines of an ALT or WRL file.
struct NetLayout {
  int perLine = 6;           // pins on one line
  int indent = 8;            // blanks before the pins of a continuation line (at least 6)
  bool spacedCommas = true;  // ALT: " , " between pins, else ", "
  bool nameAlone = false;    // the name on a line of its own, the pins on the lines after it
};

struct BoardNet {
  std::string name;
  std::vector<BoardPin> pins;
  NetLayout layout;
};

// One component entry: the value or type text and the reference designator.
struct BoardPart {
  std::string value;
  std::string ref;
  std::string footprint;  // written to NET component blocks only
};

// A generated board: its component entries and nets in file order, and the
// pins of its components that no net connects. A pin is in at most one net.
struct Board {
  std::vector<BoardPart> parts;
  std::vector<BoardNet> nets;
  std::vector<BoardPin> unconnected;
  std::size_t groundNet = 0;  // index of the large ground net in `nets`

  std::size_t PinCount() const;
};

}  // namespace vardelk::bench
