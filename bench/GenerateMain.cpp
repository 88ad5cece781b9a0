// vardelk-gen DIR NETS SEED [sparse]: writes a generated board of NETS nets in
// the three formats, with the copies to compare it with, into DIR; with
// "sparse", a board of about 4.5 pins a net instead of 7.4.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BoardFiles.h"
#include "BoardGenerator.h"
#include "BoardText.h"

using namespace vardelk::bench;

namespace {

bool ParseNumber(const char* text, unsigned long long most, unsigned long long* value) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text, &end, 10);
  if (errno != 0 || end == text || *end != 0 || v > most || text[0] == '-') return false;
  *value = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long long nets = 0;
  unsigned long long seed = 0;
  const bool sparse = argc == 5 && std::string(argv[4]) == "sparse";
  if ((argc != 4 && !sparse) || !ParseNumber(argv[2], kMaxNets, &nets) || nets < 2 ||
      !ParseNumber(argv[3], ~0ULL, &seed)) {
    std::fprintf(stderr, "usage: vardelk-gen DIR NETS SEED [sparse]   (NETS from 2 to %d)\n",
                 kMaxNets);
    return 2;
  }
  const BoardSet set =
      MakeBoardSet(static_cast<int>(nets), seed, sparse ? Density::kSparse : Density::kOrdinary);
  std::vector<WrittenFile> files;
  std::string error;
  if (!WriteBoardFiles(argv[1], set, &files, &error)) {
    std::fprintf(stderr, "vardelk-gen: %s\n", error.c_str());
    return 1;
  }
  const BoardNet& ground = set.board.nets[set.board.groundNet];
  const BoardNet& over = set.overLimit.nets[set.overLimit.groundNet];
  std::printf("%zu nets, %zu pins, %zu component entries, %zu unconnected pins\n",
              set.board.nets.size(), set.board.PinCount(), set.board.parts.size(),
              set.board.unconnected.size());
  std::printf("ground net: %zu pins, gathered ALT %zu, WRL %zu, NET %zu (limit %zu)\n",
              ground.pins.size(), AltGathered(ground), WrlGathered(ground), NetGathered(ground),
              kMaxGathered);
  std::printf("over-limit ground net: %zu pins, gathered ALT %zu\n", over.pins.size(),
              AltGathered(over));
  std::printf("largest net: %zu pins, gathered ALT %zu\n", set.largest.nets[0].pins.size(),
              AltGathered(set.largest.nets[0]));
  std::printf("differing copy: %d nets of the board and %d of the copy without partner\n",
              set.changedFirst, set.changedSecond);
  for (const WrittenFile& f : files) std::printf("%-26s %10zu bytes\n", f.name.c_str(), f.bytes);
  return 0;
}
