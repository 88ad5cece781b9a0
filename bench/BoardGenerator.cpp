#include "BoardGenerator.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "BoardText.h"
#include "Devices.h"
#include "Random.h"

namespace vardelk::bench {

namespace {

// One ground pin per this many nets.
constexpr int kNetsPerGroundPin = 5;
// Ordinary pins made beyond the nets' needs, in percent: left unconnected.
constexpr std::size_t kSparePercent = 8;
// Nets that a differing copy changes, per ten thousand nets.
constexpr int kChangedPerTenThousand = 100;

constexpr const char* kPowerNames[] = {"VCC",  "+3V3", "+5V",  "+12V", "-12V", "+1V8",
                                       "VBAT", "VDDA", "+2V5", "VPP",  "+15V", "-15V"};
constexpr int kMaxPowerNets = static_cast<int>(sizeof kPowerNames / sizeof kPowerNames[0]);

// Signal net names: a prefix of letters and the net's number, so that no two
// nets share a name.
constexpr const char* kSignalPrefixes[] = {"N", "NET", "SIG", "ADDR", "DATA", "CLK", "RST", "IO"};
constexpr int kSignalPrefixWeights[] = {60, 10, 8, 5, 5, 4, 3, 5};

// Sizes of signal nets: a class is picked by weight, then a size in its span.
struct SizeClass {
  int weight;
  int low;
  int high;
};
constexpr SizeClass kSignalSizes[] = {{40, 2, 2},  {18, 3, 3},  {17, 4, 6},
                                      {17, 7, 16}, {7, 17, 40}, {1, 41, 160}};
constexpr SizeClass kSparseSignalSizes[] = {{52, 2, 2},  {20, 3, 3},  {15, 4, 6},
                                            {11, 7, 16}, {2, 17, 40}, {0, 41, 160}};
static_assert(std::size(kSparseSignalSizes) == std::size(kSignalSizes));

NetLayout GroundLayout() { return NetLayout{6, 8, true, false}; }

NetLayout RandomLayout(Random& rng) {
  NetLayout layout;
  layout.perLine = rng.Between(4, 10);
  layout.indent = rng.Between(6, 10);
  layout.spacedCommas = rng.Percent(50);
  layout.nameAlone = rng.Percent(12);
  return layout;
}

int SignalSize(Random& rng, Density density) {
  const SizeClass* sizes = density == Density::kSparse ? kSparseSignalSizes : kSignalSizes;
  int weights[std::size(kSignalSizes)];
  for (std::size_t i = 0; i < std::size(weights); ++i) weights[i] = sizes[i].weight;
  const SizeClass& c = sizes[rng.Pick(weights, std::size(weights))];
  return rng.Between(c.low, c.high);
}

std::string SignalName(Random& rng, int number) {
  const std::size_t prefix = rng.Pick(kSignalPrefixWeights, std::size(kSignalPrefixWeights));
  if (prefix != 0) return kSignalPrefixes[prefix] + std::to_string(number);
  char text[16];
  std::snprintf(text, sizeof text, "N%05d", number);
  return text;
}

// The longest front part of `candidates`, at most `most` pins, that every
// reader takes as one statement; the net keeps it, the rest is returned.
std::vector<BoardPin> FillToLimit(BoardNet& net, std::vector<BoardPin> candidates,
                                  std::size_t most) {
  std::size_t low = 0;
  std::size_t high = std::min(most, candidates.size());
  while (low < high) {
    const std::size_t mid = (low + high + 1) / 2;
    net.pins.assign(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(mid));
    if (MostGathered(net) <= kMaxGathered) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  net.pins.assign(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(low));
  candidates.erase(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(low));
  return candidates;
}

BoardNet GroundNet() {
  BoardNet ground;
  ground.name = "GND";
  ground.layout = GroundLayout();
  return ground;
}

// Puts the entries of one value next to each other, in the order they were
// made, so that the files can group them.
void GroupParts(std::vector<BoardPart>& parts) {
  std::stable_sort(parts.begin(), parts.end(),
                   [](const BoardPart& a, const BoardPart& b) { return a.value < b.value; });
}

// Puts the nets in a random order, keeping track of the ground net.
void ShuffleNets(Board& board, Random& rng) {
  std::vector<std::size_t> order(board.nets.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  rng.Shuffle(order);
  std::vector<BoardNet> nets;
  nets.reserve(order.size());
  const std::size_t ground = board.groundNet;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] == ground) board.groundNet = i;
    nets.push_back(std::move(board.nets[order[i]]));
  }
  board.nets = std::move(nets);
}

// Shuffles the nets, the pins of each net and the entries, and gives every net
// a new name and layout; a layout that would take a net past the readers'
// limit is not used.
void Reorder(Board& board, Random& rng) {
  ShuffleNets(board, rng);
  for (std::size_t i = 0; i < board.nets.size(); ++i) {
    BoardNet& net = board.nets[i];
    rng.Shuffle(net.pins);
    char name[32];
    std::snprintf(name, sizeof name, "NET%05zu", i + 1);
    net.name = name;
    const NetLayout old = net.layout;
    net.layout = RandomLayout(rng);
    if (MostGathered(net) > kMaxGathered) net.layout = old;
  }
  rng.Shuffle(board.parts);
}

// The power and signal nets of a board of `nets` nets, named and laid out,
// each with as many (still empty) pins as it will get.
std::vector<BoardNet> PlanNets(Random& rng, int nets, Density density) {
  const int powerNets = std::min({2 + nets / 4000, kMaxPowerNets, nets - 2});
  std::vector<BoardNet> planned(static_cast<std::size_t>(nets - 1));
  for (int i = 0; i < nets - 1; ++i) {
    BoardNet& net = planned[static_cast<std::size_t>(i)];
    const int size = i < powerNets ? rng.Between(40, 300) : SignalSize(rng, density);
    net.name = i < powerNets ? kPowerNames[i] : SignalName(rng, i - powerNets + 1);
    net.layout = RandomLayout(rng);
    net.pins.resize(static_cast<std::size_t>(size));
  }
  return planned;
}

// Hands out the nets of a board, each once, in a random order.
class NetPicker {
 public:
  NetPicker(const Board& board, Random& rng) : board_(board) {
    for (std::size_t i = 0; i < board.nets.size(); ++i) {
      if (i != board.groundNet) left_.push_back(i);
    }
    rng.Shuffle(left_);
  }
  // A net not handed out before with at least `pins` pins; false when none
  // is left.
  bool Take(std::size_t pins, std::size_t* index) {
    for (std::size_t k = 0; k < left_.size(); ++k) {
      if (board_.nets[left_[k]].pins.size() < pins) continue;
      *index = left_[k];
      left_.erase(left_.begin() + static_cast<std::ptrdiff_t>(k));
      return true;
    }
    return false;
  }

 private:
  const Board& board_;
  std::vector<std::size_t> left_;
};

void InsertAnywhere(Random& rng, std::vector<BoardPin>& pins, BoardPin pin) {
  const auto at = static_cast<std::ptrdiff_t>(rng.Below(pins.size() + 1));
  pins.insert(pins.begin() + at, std::move(pin));
}

}  // namespace

Board MakeBoard(int nets, std::uint64_t seed, Density density) {
  nets = std::clamp(nets, 2, kMaxNets);
  Random rng(seed);
  std::vector<BoardNet> planned = PlanNets(rng, nets, density);
  std::size_t demand = 0;
  for (const BoardNet& net : planned) demand += net.pins.size();
  const auto groundTarget = static_cast<std::size_t>(std::max(2, nets / kNetsPerGroundPin));

  DevicePool pool = MakeDevices(rng, demand + demand * kSparePercent / 100, groundTarget);
  rng.Shuffle(pool.groundPins);
  Board board;
  board.nets.push_back(GroundNet());
  std::vector<BoardPin> pins = FillToLimit(board.nets[0], std::move(pool.groundPins), groundTarget);
  pins.insert(pins.end(), pool.otherPins.begin(), pool.otherPins.end());
  rng.Shuffle(pins);

  std::size_t next = 0;
  for (BoardNet& net : planned) {
    for (BoardPin& p : net.pins) p = std::move(pins[next++]);
    board.nets.push_back(std::move(net));
  }
  board.unconnected.assign(pins.begin() + static_cast<std::ptrdiff_t>(next), pins.end());
  board.groundNet = 0;
  ShuffleNets(board, rng);
  board.parts = std::move(pool.parts);
  GroupParts(board.parts);
  return board;
}

Board ShuffledCopy(const Board& board, std::uint64_t seed) {
  Random rng(seed);
  Board copy = board;
  Reorder(copy, rng);
  return copy;
}

DifferingBoard DifferingCopy(const Board& board, std::uint64_t seed) {
  Random rng(seed);
  DifferingBoard out;
  Board& b = out.board;
  b = board;
  rng.Shuffle(b.unconnected);
  NetPicker picker(b, rng);
  std::vector<std::size_t> joined;
  const int changed = static_cast<int>(board.nets.size()) * kChangedPerTenThousand / 10000;
  const int rounds = std::max(1, (changed + 5) / 6);
  for (int r = 0; r < rounds; ++r) {
    // Six nets, each changed once: a loses a pin to c, d gains an unconnected
    // pin, e is split in two, g is joined to f.
    std::size_t a, c, d, e, f, g;
    if (!picker.Take(3, &a) || !picker.Take(2, &c) || !picker.Take(2, &d) || !picker.Take(4, &e) ||
        !picker.Take(2, &f) || !picker.Take(2, &g)) {
      break;
    }
    std::vector<BoardPin>& from = b.nets[a].pins;
    const auto moved = static_cast<std::ptrdiff_t>(rng.Below(from.size()));
    InsertAnywhere(rng, b.nets[c].pins, from[static_cast<std::size_t>(moved)]);
    from.erase(from.begin() + moved);
    out.changedFirst += 2;
    out.changedSecond += 2;

    if (!b.unconnected.empty()) {
      InsertAnywhere(rng, b.nets[d].pins, b.unconnected.back());
      b.unconnected.pop_back();
      out.changedFirst += 1;
      out.changedSecond += 1;
    }

    std::vector<BoardPin>& whole = b.nets[e].pins;
    const auto cut =
        static_cast<std::ptrdiff_t>(rng.Between(2, static_cast<int>(whole.size()) - 2));
    BoardNet part;
    part.name = b.nets[e].name + "B";
    part.layout = b.nets[e].layout;
    part.pins.assign(whole.begin() + cut, whole.end());
    whole.erase(whole.begin() + cut, whole.end());
    b.nets.push_back(std::move(part));
    out.changedFirst += 1;
    out.changedSecond += 2;

    b.nets[f].pins.insert(b.nets[f].pins.end(), b.nets[g].pins.begin(), b.nets[g].pins.end());
    joined.push_back(g);
    out.changedFirst += 2;
    out.changedSecond += 1;
  }
  std::sort(joined.rbegin(), joined.rend());
  for (std::size_t g : joined) {
    b.nets.erase(b.nets.begin() + static_cast<std::ptrdiff_t>(g));
    if (g < b.groundNet) --b.groundNet;
  }
  Reorder(b, rng);
  return out;
}

Board OverLimitCopy(const Board& board) {
  Board b = board;
  BoardNet& ground = b.nets[b.groundNet];
  int testPoints = 0;
  for (std::size_t gathered = AltGathered(ground); gathered <= kMaxGathered;
       gathered = AltGathered(ground)) {
    // No pin adds more than 24 characters, so a batch of this many cannot go
    // past the limit by more than the last pin.
    const std::size_t batch = std::max<std::size_t>(1, (kMaxGathered + 1 - gathered) / 24);
    for (std::size_t k = 0; k < batch; ++k) {
      const std::string ref = "TP" + std::to_string(++testPoints);
      ground.pins.push_back(BoardPin{ref, "1"});
      b.parts.push_back(BoardPart{"TESTPOINT", ref, "TP"});
    }
  }
  return b;
}

Board MovedPinCopy(const Board& board) {
  Board b = board;
  const std::size_t n = b.nets.size();
  const auto next = [&](std::size_t i) {
    const std::size_t j = (i + 1) % n;
    return j == board.groundNet ? (j + 1) % n : j;
  };
  for (std::size_t i = 0; i < n; ++i) b.nets[i].pins.pop_back();
  for (std::size_t i = 0; i < n; ++i) b.nets[next(i)].pins.push_back(board.nets[i].pins.back());
  return b;
}

SharedGroundPair SharedGroundBoards(int nets) {
  SharedGroundPair pair;
  for (int i = 0; i < nets; ++i) {
    const std::string n = std::to_string(i);
    const BoardPin ground{"GND", "1"};
    pair.first.nets.push_back(BoardNet{"N" + n, {ground, BoardPin{"U" + n, "1"}}, NetLayout{}});
    pair.second.nets.push_back(BoardNet{"N" + n, {ground, BoardPin{"U" + n, "2"}}, NetLayout{}});
  }
  return pair;
}

Board LargestNetBoard(std::uint64_t seed) {
  Random rng(seed);
  constexpr std::size_t kEnough = 8000;  // more ground pins than one statement can take
  DevicePool pool = MakeDevices(rng, 0, kEnough);
  rng.Shuffle(pool.groundPins);
  Board board;
  board.nets.push_back(GroundNet());
  FillToLimit(board.nets[0], std::move(pool.groundPins), kEnough);
  std::set<std::string> used;
  for (const BoardPin& p : board.nets[0].pins) used.insert(p.device);
  for (BoardPart& part : pool.parts) {
    if (used.count(part.ref) != 0) board.parts.push_back(std::move(part));
  }
  GroupParts(board.parts);
  return board;
}

}  // namespace vardelk::bench
