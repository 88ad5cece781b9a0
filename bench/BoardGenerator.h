#pragma once

#include <cstdint>

#include "Board.h"

namespace vardelk::bench {

// How many pins the signal nets of a board have: kOrdinary about 7.4 pins a
// net in all, kSparse about 4.5 (mostly two- and three-pin nets, none over 40).
enum class Density { kOrdinary, kSparse };

// The most nets, and the most component entries, a netlist holds.
constexpr int kMaxNets = 32767;
constexpr int kMaxParts = 32767;

// A board of `nets` nets (2 to kMaxNets), the same for the same arguments:
// ICs, resistors, capacitors, connectors, transistors, diodes and inductors
// with pins such as U12/14, R10/2 and J3/A12; mostly small signal nets of 2 to
// 40 pins, a few of up to 160, some power nets of 40 to 300 pins, and one
// ground net of one pin per five nets, or as many as the readers can take in
// one statement, whichever is less (so the largest board's ground net is as
// large as it can be). About 7.4 pins per net in all, or 4.5 when sparse.
Board MakeBoard(int nets, std::uint64_t seed, Density density = Density::kOrdinary);

// The same nets in another order, each with its pins in another order, under
// other names and laid out anew: it compares equal with `board`.
Board ShuffledCopy(const Board& board, std::uint64_t seed);

// A shuffled copy in which about one net in a hundred differs: changes come in
// rounds of four (a pin moved to another net, an unconnected pin added to a
// net, a net split in two, two nets joined into one), so the number of nets
// stays that of `board`. The ground net is left alone.
struct DifferingBoard {
  Board board;
  int changedFirst = 0;   // nets of the original that lose their partner
  int changedSecond = 0;  // nets of the copy that have none
};
DifferingBoard DifferingCopy(const Board& board, std::uint64_t seed);

// `board` with its ground net grown by test points (TP1/1, TP2/1, ...) until
// the ALT reader gathers just over kMaxGathered characters for it.
Board OverLimitCopy(const Board& board);

// `board` with one pin of every net moved: each net gives its last pin to the
// net after it in list order (the last net to the first), so that every net
// differs from its original by one pin given and one taken, and pairs best
// with it. The ground net, as large as a statement can be, gives its pin and
// takes none: the net before it gives its pin to the net after it.
Board MovedPinCopy(const Board& board);

// Two boards of `nets` nets (2 to kMaxNets) that all share one ground pin:
// net i is GND/1 and U<i>/1 in the first, GND/1 and U<i>/2 in the second, so
// that no net has a partner and every net shares the ground pin with every
// net of the other board.
struct SharedGroundPair {
  Board first;
  Board second;
};
SharedGroundPair SharedGroundBoards(int nets);

// A board of one net (with the parts of its components): a ground net of as
// many pins as the readers can take in one statement in every format.
Board LargestNetBoard(std::uint64_t seed);

}  // namespace vardelk::bench
