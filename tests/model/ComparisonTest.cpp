#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "helpers/ModelText.h"
#include "model/Comparison.h"
#include "model/Netlist.h"

namespace vardelk {
namespace {

using testing::Nets;
using testing::ReadAltText;
using testing::Tags;
using Strings = std::vector<std::string>;

void Read(netlist& list, const std::string& nets) {
  ASSERT_EQ(ReadAltText(list, "NETS\n" + nets), 0);
}

TEST(NetlistCompareTest, EmptyNetlistsAreEqual) {
  netlist a, b;
  EXPECT_EQ(a == b, -1);
}

TEST(NetlistCompareTest, OneNetAgainstNoneKeepsReadOrder) {
  netlist a, b;
  Read(a, "N = U2/1 U1/1;\n");
  EXPECT_EQ(a == b, 0);
  EXPECT_EQ(Tags(a), (std::vector<int>{0}));
  EXPECT_EQ(Nets(a), (Strings{"N: U2/1 U1/1"}));
}

TEST(NetlistCompareTest, MatchesByPinsNotNamesOrOrder) {
  netlist a, b;
  Read(a, "GND = U2/1 U1/7;\nVCC = U1/14 U2/8 R1/1;\n");
  Read(b, "P5V = R1/1 U1/14 U2/8;\nZERO = U1/7 U2/1;\n");
  EXPECT_EQ(a == b, -1);
  EXPECT_EQ(Tags(a), (std::vector<int>{1, 1}));
  EXPECT_EQ(Tags(b), (std::vector<int>{1, 1}));
  EXPECT_EQ(Nets(a), (Strings{"GND: U1/7 U2/1", "VCC: R1/1 U1/14 U2/8"}));
  EXPECT_EQ(Nets(b), (Strings{"P5V: R1/1 U1/14 U2/8", "ZERO: U1/7 U2/1"}));
}

TEST(NetlistCompareTest, DuplicatesPairFirstFit) {
  netlist a, b;
  Read(a, "X = B/1 A/1;\nY = A/1 B/1;\n");
  Read(b, "Z = B/1 A/1;\n");
  EXPECT_EQ(a == b, 0);
  EXPECT_EQ(Tags(a), (std::vector<int>{1, 0}));
  EXPECT_EQ(Tags(b), (std::vector<int>{1}));
  // b had no unpaired net left when Y's turn came: Y keeps its read order.
  EXPECT_EQ(Nets(a), (Strings{"X: A/1 B/1", "Y: A/1 B/1"}));
}

TEST(NetlistCompareTest, ExtraNetInTheSecondIsTheOnlyUntagged) {
  netlist a, b;
  Read(a, "N1 = B/1 A/1;\n");
  Read(b, "M1 = D/1 C/1;\nM2 = A/1 B/1;\nM3 = F/1 E/1;\n");
  EXPECT_EQ(a == b, 0);
  EXPECT_EQ(Tags(a), (std::vector<int>{1}));
  EXPECT_EQ(Tags(b), (std::vector<int>{0, 1, 0}));
  // N1's walk went past M1 to M2 and stopped there: M3 was never compared.
  EXPECT_EQ(Nets(b), (Strings{"M1: C/1 D/1", "M2: A/1 B/1", "M3: F/1 E/1"}));
}

TEST(NetlistCompareTest, AnUnpairedNetWalksTheWholeSecondList) {
  netlist a, b;
  Read(a, "N1 = B/1 A/1;\nN2 = Y/1 X/1;\n");
  Read(b, "M1 = B/1 A/1;\nM2 = D/1 C/1;\n");
  EXPECT_EQ(a == b, 0);
  EXPECT_EQ(Tags(a), (std::vector<int>{1, 0}));
  EXPECT_EQ(Tags(b), (std::vector<int>{1, 0}));
  EXPECT_EQ(Nets(a), (Strings{"N1: A/1 B/1", "N2: X/1 Y/1"}));
  EXPECT_EQ(Nets(b), (Strings{"M1: A/1 B/1", "M2: C/1 D/1"}));
}

TEST(NetlistCompareTest, APinListedTwiceIsNoPartner) {
  netlist a, b;
  Read(a, "N = A/1 A/1 B/1;\n");
  Read(b, "N = A/1 B/1;\n");
  EXPECT_EQ(a == b, 0);
}

// Random netlists drawn from a small pool of nets, so that duplicates, partial
// matches and leftovers on both sides are common. The hashed matching must
// leave exactly the tags and pin orders of the direct walk.
std::string RandomNets(std::mt19937& rng, int count) {
  static const char* const pool[] = {"A/1 B/1",
                                     "B/1 A/1",
                                     "A/1 C/1",
                                     "C/1 A/1 B/1",
                                     "A/1 A/1 B/1",
                                     "B/1 A/1 A/1",
                                     "X/2 Y/3",
                                     "Y/3 X/2",
                                     "J1 K2",
                                     "K2 L3",
                                     "A/1 B/10",
                                     "A/10 B/1",
                                     "U1/1 U10/1 U2/1",
                                     "U2/1 U1/1 U10/1",
                                     "Q/9 P/9",
                                     "LONGDEVICENAME17/1 B/1",
                                     "B/1 LONGDEVICENAME17/1",
                                     "LONGDEVICENAME17/2 B/1"};
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "N" + std::to_string(i) + " = " + pool[rng() % (sizeof pool / sizeof pool[0])] + ";\n";
  }
  return text;
}

// Under every key, the secret one of a run, the all-zero one, and one that
// puts every net into the same slot with the same hash, so that only the
// comparison of pins tells the groups apart.
TEST(NetlistCompareTest, HashedMatchingLeavesWhatTheWalkLeaves) {
  MatchingKey oneSlot;
  oneSlot.oneSlot = true;
  const std::pair<const char*, MatchingKey> keys[] = {
      {"fresh", FreshMatchingKey()}, {"zero", MatchingKey{}}, {"one slot", oneSlot}};
  for (const auto& [name, key] : keys) {
    SCOPED_TRACE(name);
    std::mt19937 rng(12345);
    for (int round = 0; round < 400; ++round) {
      const std::string textA = RandomNets(rng, static_cast<int>(rng() % 9));
      const std::string textB = RandomNets(rng, static_cast<int>(rng() % 9));
      netlist fastA, fastB, walkA, walkB;
      Read(fastA, textA);
      Read(fastB, textB);
      Read(walkA, textA);
      Read(walkB, textB);
      const std::string trace = textA + "--\n" + textB;
      EXPECT_EQ(PairNets(fastA, fastB, key), PairNetsByWalk(walkA, walkB)) << trace;
      EXPECT_EQ(Tags(fastA), Tags(walkA)) << trace;
      EXPECT_EQ(Tags(fastB), Tags(walkB)) << trace;
      EXPECT_EQ(Nets(fastA), Nets(walkA)) << trace;
      EXPECT_EQ(Nets(fastB), Nets(walkB)) << trace;
    }
  }
}

// Keys and hashes made while reading, as the tool has them made, are used when
// both netlists made them under the comparison's secret and made again from
// the pins when not; either way the comparison leaves what the walk leaves.
TEST(NetlistCompareTest, KeysMadeWhileReadingLeaveWhatTheWalkLeaves) {
  const MatchingKey kept = FreshMatchingKey();
  for (const bool underTheSecret : {true, false}) {
    SCOPED_TRACE(underTheSecret ? "under the secret" : "under another key");
    std::mt19937 rng(54321);
    for (int round = 0; round < 300; ++round) {
      const std::string textA = RandomNets(rng, static_cast<int>(rng() % 9));
      const std::string textB = RandomNets(rng, static_cast<int>(rng() % 9));
      netlist keptA, keptB, walkA, walkB;
      for (netlist* list : {&keptA, &keptB}) {
        list->matchingKeys.MakeWhileAdding(kept);
      }
      Read(keptA, textA);
      Read(keptB, textB);
      Read(walkA, textA);
      Read(walkB, textB);
      ASSERT_EQ(keptA.matchingKeys.nets.size(), static_cast<std::size_t>(keptA.Items.GetCount()));
      const std::string trace = textA + "--\n" + textB;
      const std::int16_t result =
          underTheSecret ? (keptA == keptB) : PairNets(keptA, keptB, FreshMatchingKey());
      EXPECT_EQ(result, PairNetsByWalk(walkA, walkB)) << trace;
      EXPECT_EQ(Tags(keptA), Tags(walkA)) << trace;
      EXPECT_EQ(Tags(keptB), Tags(walkB)) << trace;
      EXPECT_EQ(Nets(keptA), Nets(walkA)) << trace;
      EXPECT_EQ(Nets(keptB), Nets(walkB)) << trace;
    }
  }
}

TEST(NetlistCompareTest, EachComparisonDrawsItsOwnKey) {
  const MatchingKey first = FreshMatchingKey();
  const MatchingKey second = FreshMatchingKey();
  EXPECT_FALSE(first.k0 == second.k0 && first.k1 == second.k1);
  EXPECT_FALSE(first.oneSlot);
  netlist a;
  Read(a, "N = U1/1 U2/1;\n");
  // The key reaches the hash: the same net hashes apart under the two keys.
  EXPECT_NE(NetHash(*a.Net(0), first), NetHash(*a.Net(0), second));
  MatchingKey oneSlot;
  oneSlot.oneSlot = true;
  EXPECT_EQ(NetHash(*a.Net(0), oneSlot), 0u);
}

TEST(NetlistCompareTest, NetsPairedBeforeAreNoCandidates) {
  netlist a, b;
  Read(a, "N = B/1 A/1;\n");
  Read(b, "M = B/1 A/1;\n");
  b.Net(0)->tag = 1;
  EXPECT_EQ(a == b, 0);
  EXPECT_EQ(Tags(a), (std::vector<int>{0}));
  EXPECT_EQ(Nets(a), (Strings{"N: B/1 A/1"}));  // nothing was left to compare with
  EXPECT_EQ(Nets(b), (Strings{"M: B/1 A/1"}));
}

TEST(NetlistCompareTest, ANetlistComparedWithItself) {
  netlist a, walk;
  Read(a, "N = B/1 A/1;\nM = B/1 A/1;\n");
  Read(walk, "N = B/1 A/1;\nM = B/1 A/1;\n");
  EXPECT_EQ(a == a, PairNetsByWalk(walk, walk));
  EXPECT_EQ(Tags(a), Tags(walk));
}

}  // namespace
}  // namespace vardelk
