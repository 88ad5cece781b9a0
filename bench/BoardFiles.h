#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Board.h"
#include "BoardGenerator.h"

namespace vardelk::bench {

// The files that WriteBoardFiles makes, by name.
inline constexpr const char* kBoardAlt = "board.alt";
inline constexpr const char* kBoardWrl = "board.wrl";
inline constexpr const char* kBoardNet = "board.net";
inline constexpr const char* kShuffledAlt = "board-shuffled.alt";
inline constexpr const char* kDiffAlt = "board-diff.alt";
inline constexpr const char* kOverLimitAlt = "board-overlimit.alt";
inline constexpr const char* kLargestAlt = "net-largest.alt";
inline constexpr const char* kLargestShuffledAlt = "net-largest-shuffled.alt";
inline constexpr const char* kMovedAlt = "board-moved.alt";
inline constexpr const char* kGroundFirstAlt = "ground-1.alt";
inline constexpr const char* kGroundSecondAlt = "ground-2.alt";

// The boards made from one (nets, seed): the board, its shuffled and differing
// copies, the copy whose ground net is over the limit, the largest single net
// with a shuffled copy of it, the copy with a pin of every net moved, and the
// two boards whose nets all share one ground pin.
struct BoardSet {
  int nets = 0;
  std::uint64_t seed = 0;
  Board board;
  Board shuffled;
  Board differing;
  int changedFirst = 0;
  int changedSecond = 0;
  Board overLimit;
  Board largest;
  Board largestShuffled;
  Board moved;
  SharedGroundPair ground;
};

BoardSet MakeBoardSet(int nets, std::uint64_t seed, Density density = Density::kOrdinary);

struct WrittenFile {
  std::string name;
  std::size_t bytes;
};

// Writes the files of MakeBoardSet(nets, seed) into `dir`, which must exist.
// False, with `error` telling why, when a file cannot be written.
bool WriteBoardFiles(const std::string& dir, const BoardSet& set, std::vector<WrittenFile>* files,
                     std::string* error);

}  // namespace vardelk::bench
