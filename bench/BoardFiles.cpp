#include "BoardFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "BoardGenerator.h"
#include "BoardText.h"

namespace vardelk::bench {

namespace {

// Each copy is drawn from its own seed, derived from the board's.
std::uint64_t DerivedSeed(std::uint64_t seed, std::uint64_t which) {
  return seed * 0x9E3779B97F4A7C15ULL + which;
}

bool WriteFile(const std::string& path, const std::string& bytes, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    *error = path + ": write failed";
    return false;
  }
  return true;
}

}  // namespace

BoardSet MakeBoardSet(int nets, std::uint64_t seed, Density density) {
  BoardSet set;
  set.nets = nets;
  set.seed = seed;
  set.board = MakeBoard(nets, seed, density);
  set.shuffled = ShuffledCopy(set.board, DerivedSeed(seed, 1));
  DifferingBoard diff = DifferingCopy(set.board, DerivedSeed(seed, 2));
  set.differing = std::move(diff.board);
  set.changedFirst = diff.changedFirst;
  set.changedSecond = diff.changedSecond;
  set.overLimit = OverLimitCopy(set.board);
  set.largest = LargestNetBoard(DerivedSeed(seed, 3));
  set.largestShuffled = ShuffledCopy(set.largest, DerivedSeed(seed, 4));
  set.moved = MovedPinCopy(set.board);
  set.ground = SharedGroundBoards(nets);
  return set;
}

bool WriteBoardFiles(const std::string& dir, const BoardSet& set, std::vector<WrittenFile>* files,
                     std::string* error) {
  const std::string made =
      ", vardelk-gen " + std::to_string(set.nets) + " nets, seed " + std::to_string(set.seed);
  struct Item {
    const char* name;
    std::string text;
  };
  const Item items[] = {
      {kBoardAlt, AltText(set.board, "board" + made)},
      {kBoardWrl, WrlText(set.board, "board" + made)},
      {kBoardNet, NetText(set.board, "board" + made)},
      {kShuffledAlt, AltText(set.shuffled, "board, nets shuffled and renamed" + made)},
      {kDiffAlt, AltText(set.differing, "board, shuffled, about 1% of the nets changed" + made)},
      {kOverLimitAlt, AltText(set.overLimit, "board, ground net over the limit" + made)},
      {kLargestAlt, AltText(set.largest, "the largest readable net" + made)},
      {kLargestShuffledAlt,
       AltText(set.largestShuffled, "the largest readable net, shuffled" + made)},
      {kMovedAlt, AltText(set.moved, "board, a pin of every net moved to the next" + made)},
      {kGroundFirstAlt, AltText(set.ground.first, "every net on GND/1, the other pin /1" + made)},
      {kGroundSecondAlt, AltText(set.ground.second, "every net on GND/1, the other pin /2" + made)},
  };
  for (const Item& item : items) {
    if (!WriteFile(dir + "/" + item.name, item.text, error)) return false;
    if (files != nullptr) files->push_back(WrittenFile{item.name, item.text.size()});
  }
  return true;
}

}  // namespace vardelk::bench
