// Checks that the generated boards are what the benchmarks claim to measure:
// every file reads back to the nets it was made from, the shuffled copy
// compares equal, the differing copy differs by the nets it changed, and the
// over-limit file is a read failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BoardFiles.h"
#include "BoardGenerator.h"
#include "BoardText.h"
#include "Random.h"
#include "formats/NetlistFormat.h"
#include "model/Netlist.h"
#include "support/TextIn.h"

namespace vardelk::bench {
namespace {

std::int16_t ReadText(netlist& list, const std::string& text, NetlistFormat format) {
  TextIn in;
  in.OpenMemory(text);
  return ReadAs(list, format, in);
}

std::string Text(const TString& s) { return std::string(s.GetBuffer(), s.Length()); }

std::vector<std::string> NetsOf(const netlist& list) {
  std::vector<std::string> nets;
  for (std::int16_t i = 0; i < list.Items.GetCount(); ++i) {
    const circuit& net = *list.Net(i);
    std::string s = Text(net.name) + " =";
    for (std::int16_t k = 0; k < net.Items.GetCount(); ++k) {
      s += " " + Text(net.Pin(k)->device) + "/" + Text(net.Pin(k)->namepin);
    }
    nets.push_back(s);
  }
  return nets;
}

std::vector<std::string> NetsOf(const Board& board) {
  std::vector<std::string> nets;
  for (const BoardNet& net : board.nets) {
    std::string s = net.name + " =";
    for (const BoardPin& p : net.pins) s += " " + p.device + "/" + p.name;
    nets.push_back(s);
  }
  return nets;
}

std::vector<std::string> PartsOf(const netlist& list) {
  std::vector<std::string> parts;
  for (std::int16_t i = 0; i < list.TComp.GetCount(); ++i) {
    parts.push_back(Text(list.Entry(i)->Comp) + " " + Text(list.Entry(i)->Name));
  }
  return parts;
}

std::vector<std::string> PartsOf(const Board& board) {
  std::vector<std::string> parts;
  for (const BoardPart& p : board.parts) parts.push_back(p.value + " " + p.ref);
  return parts;
}

// Equal lists, or the first place where they differ.
::testing::AssertionResult SameLists(const std::vector<std::string>& read,
                                     const std::vector<std::string>& made) {
  const std::size_t n = std::min(read.size(), made.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (read[i] != made[i]) {
      return ::testing::AssertionFailure()
             << "item " << i << " read as\n  " << read[i].substr(0, 200) << "\nmade as\n  "
             << made[i].substr(0, 200);
    }
  }
  if (read.size() != made.size()) {
    return ::testing::AssertionFailure()
           << read.size() << " items read, " << made.size() << " made";
  }
  return ::testing::AssertionSuccess();
}

int Untagged(const netlist& list) {
  int untagged = 0;
  for (std::int16_t i = 0; i < list.Items.GetCount(); ++i) untagged += list.Net(i)->tag == 0;
  return untagged;
}

struct BoardCase {
  int nets;
  std::uint64_t seed;
};

class GeneratedBoard : public ::testing::TestWithParam<BoardCase> {};

TEST_P(GeneratedBoard, ReadsBackInEveryFormat) {
  const Board board = MakeBoard(GetParam().nets, GetParam().seed);
  ASSERT_EQ(board.nets.size(), static_cast<std::size_t>(GetParam().nets));
  const struct {
    NetlistFormat format;
    std::string text;
    bool hasParts;
  } files[] = {{NetlistFormat::kAlt, AltText(board, "t"), true},
               {NetlistFormat::kWrl, WrlText(board, "t"), false},
               {NetlistFormat::kNet, NetText(board, "t"), true},
               {NetlistFormat::kKicad, KicadText(board, "t"), true}};
  for (const auto& file : files) {
    SCOPED_TRACE(static_cast<int>(file.format));
    netlist list;
    ASSERT_EQ(ReadText(list, file.text, file.format), kFileOk) << ReadFaultText(list.fault);
    EXPECT_TRUE(SameLists(NetsOf(list), NetsOf(board)));
    EXPECT_TRUE(
        SameLists(PartsOf(list), file.hasParts ? PartsOf(board) : std::vector<std::string>{}));
  }
}

TEST_P(GeneratedBoard, HoldsEachPinOnceWithinTheLimits) {
  const Board board = MakeBoard(GetParam().nets, GetParam().seed);
  std::set<std::string> refs;
  for (const BoardPart& p : board.parts) EXPECT_TRUE(refs.insert(p.ref).second) << p.ref;
  EXPECT_LE(board.parts.size(), static_cast<std::size_t>(kMaxParts));
  std::set<BoardPin> seen;
  for (const BoardNet& net : board.nets) {
    EXPECT_GE(net.pins.size(), 2u) << net.name;
    EXPECT_LE(MostGathered(net), kMaxGathered) << net.name;
    for (const BoardPin& p : net.pins) {
      EXPECT_TRUE(seen.insert(p).second) << p.device << "/" << p.name << " in two nets";
      EXPECT_EQ(refs.count(p.device), 1u) << p.device;
    }
  }
  for (const BoardPin& p : board.unconnected) EXPECT_EQ(seen.count(p), 0u);
  EXPECT_EQ(board.nets[board.groundNet].name, "GND");
}

TEST_P(GeneratedBoard, ShuffledCopyComparesEqual) {
  const Board board = MakeBoard(GetParam().nets, GetParam().seed);
  const Board copy = ShuffledCopy(board, GetParam().seed + 1);
  EXPECT_FALSE(SameLists(NetsOf(copy), NetsOf(board)));  // really reordered
  netlist a, b;
  ASSERT_EQ(ReadText(a, AltText(board, "a"), NetlistFormat::kAlt), kFileOk);
  ASSERT_EQ(ReadText(b, AltText(copy, "b"), NetlistFormat::kAlt), kFileOk);
  EXPECT_EQ(a == b, -1);
  EXPECT_EQ(Untagged(a), 0);
  EXPECT_EQ(Untagged(b), 0);
}

TEST_P(GeneratedBoard, DifferingCopyDiffersInAboutOnePercent) {
  const Board board = MakeBoard(GetParam().nets, GetParam().seed);
  const DifferingBoard diff = DifferingCopy(board, GetParam().seed + 2);
  EXPECT_EQ(diff.board.nets.size(), board.nets.size());
  EXPECT_GE(diff.changedFirst, board.nets.size() / 100);
  EXPECT_LE(diff.changedFirst, board.nets.size() / 100 + 12);
  netlist a, b;
  ASSERT_EQ(ReadText(a, AltText(board, "a"), NetlistFormat::kAlt), kFileOk);
  ASSERT_EQ(ReadText(b, AltText(diff.board, "b"), NetlistFormat::kAlt), kFileOk);
  EXPECT_EQ(a == b, 0);
  EXPECT_EQ(Untagged(a), diff.changedFirst);
  EXPECT_EQ(Untagged(b), diff.changedSecond);
}

// Every net of the copy lacks one pin of its original and has one of another
// net: no net of either keeps a partner, and each still has two pins or more.
TEST_P(GeneratedBoard, MovedPinCopyChangesEveryNet) {
  const Board board = MakeBoard(GetParam().nets, GetParam().seed);
  const Board moved = MovedPinCopy(board);
  netlist a, b;
  ASSERT_EQ(ReadText(a, AltText(board, "a"), NetlistFormat::kAlt), kFileOk);
  ASSERT_EQ(ReadText(b, AltText(moved, "b"), NetlistFormat::kAlt), kFileOk);
  ASSERT_EQ(b.Items.GetCount(), a.Items.GetCount());
  EXPECT_EQ(a == b, 0);
  EXPECT_EQ(Untagged(a), GetParam().nets);
  EXPECT_EQ(Untagged(b), GetParam().nets);
}

TEST_P(GeneratedBoard, OverLimitCopyIsAReadFailure) {
  const Board board = MakeBoard(GetParam().nets, GetParam().seed);
  const Board over = OverLimitCopy(board);
  const std::size_t gathered = AltGathered(over.nets[over.groundNet]);
  EXPECT_GT(gathered, kMaxGathered);
  EXPECT_LE(gathered, kMaxGathered + 24);
  netlist list;
  EXPECT_EQ(ReadText(list, AltText(over, "o"), NetlistFormat::kAlt), kReadFailed);
  EXPECT_EQ(list.fault, kStatementTooLong);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GeneratedBoard,
                         ::testing::Values(BoardCase{20, 7}, BoardCase{1000, 1}, BoardCase{1000, 2},
                                           BoardCase{5000, 3}, BoardCase{kMaxNets, 1}),
                         [](const ::testing::TestParamInfo<BoardCase>& info) {
                           return std::to_string(info.param.nets) + "Nets_Seed" +
                                  std::to_string(info.param.seed);
                         });

TEST(BoardGenerator, SameSeedSameFilesOtherSeedOtherFiles) {
  const BoardSet one = MakeBoardSet(1500, 11);
  const BoardSet again = MakeBoardSet(1500, 11);
  const BoardSet other = MakeBoardSet(1500, 12);
  EXPECT_EQ(AltText(one.board, "t"), AltText(again.board, "t"));
  EXPECT_EQ(WrlText(one.differing, "t"), WrlText(again.differing, "t"));
  EXPECT_EQ(NetText(one.shuffled, "t"), NetText(again.shuffled, "t"));
  EXPECT_EQ(AltText(one.largest, "t"), AltText(again.largest, "t"));
  EXPECT_NE(AltText(one.board, "t"), AltText(other.board, "t"));
}

TEST(BoardGenerator, SharedGroundBoardsShareOnlyTheGround) {
  const SharedGroundPair pair = SharedGroundBoards(100);
  netlist a, b;
  ASSERT_EQ(ReadText(a, AltText(pair.first, "a"), NetlistFormat::kAlt), kFileOk);
  ASSERT_EQ(ReadText(b, AltText(pair.second, "b"), NetlistFormat::kAlt), kFileOk);
  ASSERT_EQ(a.Items.GetCount(), 100);
  ASSERT_EQ(b.Items.GetCount(), 100);
  for (std::int16_t i = 0; i < 100; ++i) {
    EXPECT_EQ(Text(a.Net(i)->Pin(0)->device), "GND");
    EXPECT_EQ(Text(b.Net(i)->Pin(0)->device), "GND");
  }
  EXPECT_EQ(a == b, 0);
  EXPECT_EQ(Untagged(a), 100);
  EXPECT_EQ(Untagged(b), 100);
}

TEST(BoardGenerator, LargestBoardHoldsAboutAQuarterMillionPins) {
  const Board board = MakeBoard(kMaxNets, 1);
  EXPECT_GE(board.PinCount(), 160000u);
  EXPECT_LE(board.PinCount(), 260000u);
  // The ground net is bounded by the limit, not by the number of nets.
  const BoardNet& ground = board.nets[board.groundNet];
  EXPECT_LT(ground.pins.size(), static_cast<std::size_t>(kMaxNets / 5));
  EXPECT_GT(AltGathered(ground), kMaxGathered - 30);
}

TEST(BoardGenerator, SparseBoardHasAboutFourAndAHalfPinsANetAndReadsBack) {
  const Board board = MakeBoard(kMaxNets, 1, Density::kSparse);
  const double perNet = static_cast<double>(board.PinCount()) / static_cast<double>(kMaxNets);
  EXPECT_GT(perNet, 4.3);
  EXPECT_LT(perNet, 4.7);
  netlist list;
  ASSERT_EQ(ReadText(list, AltText(board, "t"), NetlistFormat::kAlt), kFileOk);
  EXPECT_TRUE(SameLists(NetsOf(list), NetsOf(board)));
}

// The files cover every kind of line the readers handle.
TEST(BoardGenerator, FilesUseEveryLineKind) {
  const Board board = MakeBoard(2000, 5);
  int nameLines = 0, continuationLines = 0;
  std::istringstream wrl(WrlText(board, "t"));
  for (std::string line; std::getline(wrl, line);) {
    if (line.size() <= 6 && !line.empty()) ++nameLines;
    const bool indented = line.find_first_not_of(' ') >= 6;
    if (line.size() > 6 && indented) ++continuationLines;
    // A line that begins with a blank must be a continuation line, never a
    // header whose name the reader would take from further right.
    if (!line.empty() && line[0] == ' ') {
      EXPECT_TRUE(indented) << line;
    }
  }
  EXPECT_GT(nameLines, 20);
  EXPECT_GT(continuationLines, 500);

  int openLines = 0;  // lines of the NETS section that do not end a statement
  const std::string alt = AltText(board, "t");
  std::istringstream in(alt.substr(alt.find("\nNETS")));
  for (std::string line; std::getline(in, line);) openLines += line.find(';') == std::string::npos;
  EXPECT_GT(openLines, 1000);
  EXPECT_EQ(alt.find('\n'), alt.find("\r\n") + 1);
}

TEST(BoardGenerator, LargestNetReadsInEveryFormatAndOnePinMoreDoesNot) {
  const Board largest = LargestNetBoard(9);
  ASSERT_EQ(largest.nets.size(), 1u);
  EXPECT_GT(largest.nets[0].pins.size(), 5000u);
  for (NetlistFormat f : {NetlistFormat::kAlt, NetlistFormat::kWrl, NetlistFormat::kNet}) {
    netlist list;
    const std::string text = f == NetlistFormat::kAlt   ? AltText(largest, "t")
                             : f == NetlistFormat::kWrl ? WrlText(largest, "t")
                                                        : NetText(largest, "t");
    ASSERT_EQ(ReadText(list, text, f), kFileOk) << static_cast<int>(f);
    EXPECT_TRUE(SameLists(NetsOf(list), NetsOf(largest)));
  }
  const Board over = OverLimitCopy(largest);
  EXPECT_EQ(over.nets[0].pins.size(), largest.nets[0].pins.size() + 1);
  netlist list;
  EXPECT_EQ(ReadText(list, AltText(over, "o"), NetlistFormat::kAlt), kReadFailed);

  netlist a, b;
  ASSERT_EQ(ReadText(a, AltText(largest, "a"), NetlistFormat::kAlt), kFileOk);
  ASSERT_EQ(ReadText(b, AltText(ShuffledCopy(largest, 10), "b"), NetlistFormat::kAlt), kFileOk);
  EXPECT_EQ(a == b, -1);
}

std::size_t Gathered(const BoardNet& net, NetlistFormat format) {
  switch (format) {
    case NetlistFormat::kAlt:
      return AltGathered(net);
    case NetlistFormat::kWrl:
      return WrlGathered(net);
    default:
      return NetGathered(net);
  }
}

std::string TextOf(const Board& board, NetlistFormat format) {
  switch (format) {
    case NetlistFormat::kAlt:
      return AltText(board, "t");
    case NetlistFormat::kWrl:
      return WrlText(board, "t");
    default:
      return NetText(board, "t");
  }
}

// The counts of gathered characters that size the ground nets are exact: a net
// that gathers kMaxGathered characters by them reads, one more does not.
TEST(BoardText, GatheredCountsMatchTheReadersAtTheLimit) {
  for (NetlistFormat format : {NetlistFormat::kAlt, NetlistFormat::kWrl, NetlistFormat::kNet}) {
    for (std::size_t target : {kMaxGathered, kMaxGathered + 1}) {
      SCOPED_TRACE(static_cast<int>(format));
      SCOPED_TRACE(target);
      Board board = LargestNetBoard(9);
      BoardNet& net = board.nets[0];
      for (int k = 1; Gathered(net, format) + 40 < target; ++k) {
        net.pins.push_back(BoardPin{"TP" + std::to_string(k), "1"});
      }
      // Each character more in a pin name is one character more gathered.
      net.pins.back().name += std::string(target - Gathered(net, format), 'X');
      ASSERT_EQ(Gathered(net, format), target);
      netlist list;
      const std::int16_t result = ReadText(list, TextOf(board, format), format);
      if (target == kMaxGathered) {
        EXPECT_EQ(result, kFileOk) << ReadFaultText(list.fault);
        EXPECT_EQ(list.Items.GetCount(), 1);
      } else {
        EXPECT_EQ(result, kReadFailed);
        EXPECT_EQ(list.fault, kStatementTooLong);
      }
    }
  }
}

TEST(Random, StaysInRangeAndReachesBothEnds) {
  Random rng(3);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = rng.Between(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 7u);
  std::vector<int> items = {1, 2, 3, 4, 5, 6, 7, 8};
  rng.Shuffle(items);
  std::vector<int> sorted = items;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace vardelk::bench
