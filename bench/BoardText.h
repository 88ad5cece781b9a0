#pragma once

#include <cstddef>
#include <string>

#include "Board.h"

namespace vardelk::bench {

// The most characters the readers gather for one statement: the text of one
// net (or parts statement) must not grow past what a string holds.
constexpr std::size_t kMaxGathered = 65534;

// A board as the files of the three formats hold it. `title` goes into a
// comment line at the top of each file.
//
// ALT: a BOARD line, the PARTS section with the entries of one value grouped
// into statements over several lines, and the NETS section with one statement
// per net laid out by its NetLayout. CR LF line ends.
std::string AltText(const Board& board, const std::string& title);
// WRL: per net a header line (the name, padded to seven columns, and the
// first pins) or a name line of at most six characters, then continuation
// lines indented by at least six blanks. No component section. LF line ends.
std::string WrlText(const Board& board, const std::string& title);
// NET: one component block per run of up to three references of one value,
// then one net block per net, one node per line. CR LF line ends.
std::string NetText(const Board& board, const std::string& title);

// KiCad: an export as KiCad's schematic editor writes it (version "E"): the
// design header, a (comp ...) per entry with its value, footprint and
// sheet path, and a (net ...) per net with a (node ...) per pin, each with
// its pin type; every text a quoted atom. LF line ends.
std::string KicadText(const Board& board, const std::string& title);

// The statement of one net in an ALT file, with bare LF line ends.
std::string AltStatement(const BoardNet& net);

// How many characters each reader gathers for the items of one net as these
// files lay it out: the ALT reader takes each line piece of a statement and
// one space, the WRL reader each line's pins (blanks collapsed) and one space,
// the NET reader each node and one space.
std::size_t AltGathered(const BoardNet& net);
std::size_t WrlGathered(const BoardNet& net);
std::size_t NetGathered(const BoardNet& net);
// The largest of the three.
std::size_t MostGathered(const BoardNet& net);

}  // namespace vardelk::bench
