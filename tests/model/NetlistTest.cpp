#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "helpers/ModelText.h"
#include "model/Netlist.h"

namespace vardelk {
namespace {

using testing::Entries;
using testing::Nets;
using testing::Str;
using Strings = std::vector<std::string>;

TEST(AddNetTest, NormalisesSplitsAndKeepsNetsOfTwoPins) {
  struct Case {
    const char* namenet;
    const char* onenet;
    Strings nets;
  };
  const Case cases[] = {
      {"  GND  ", "U1/1 U2/3", {"GND: U1/1 U2/3"}},
      {"GND", ";U1/1,,, U2/3;", {"GND: U1/1 U2/3"}},
      {"GND", "U1/1", {}},
      {"GND", "", {}},
      {"GND", " ,; ;, ", {}},
      {"GND", "U1/1 U1/1", {"GND: U1/1 U1/1"}},
      {"GND", "R1 R2", {"GND: / /"}},  // two empty pins
      {"A B", "X/1 Y/2", {"AB: X/1 Y/2"}},
      {"GND", "U1/1\tU2/3", {}},  // a tab is no separator: one pin
  };
  for (const Case& c : cases) {
    netlist list;
    list.namenet = c.namenet;
    list.onenet = c.onenet;
    EXPECT_EQ(list.AddNet(), 0);
    EXPECT_EQ(Nets(list), c.nets) << c.onenet;
    EXPECT_EQ(list.onenet.Length(), 0);
    EXPECT_EQ(Str(list.namenet).find(' '), std::string::npos);
  }
}

// The pins of an item list as the rules have them, one byte at a time: items
// part at spaces, commas and semicolons; a pin parts at its first "/", else
// at its first "-"; an item with neither is a pin with both texts empty.
std::string PinsByRule(const std::string& items) {
  std::string out = "N:";
  std::size_t at = 0;
  while (at < items.size()) {
    const std::size_t start = items.find_first_not_of(" ,;", at);
    if (start == std::string::npos) break;
    std::size_t end = items.find_first_of(" ,;", start);
    if (end == std::string::npos) end = items.size();
    const std::string item = items.substr(start, end - start);
    std::size_t cut = item.find('/');
    if (cut == std::string::npos) cut = item.find('-');
    out += cut == std::string::npos ? " /" : " " + item.substr(0, cut) + "/" + item.substr(cut + 1);
    at = end;
  }
  return out;
}

// Items of every length up to past sixteen bytes, with separators anywhere,
// as lists longer and shorter than sixteen bytes bring them.
TEST(AddNetTest, ItemsAndPinsAsTheRulesHaveThem) {
  std::mt19937 random(7);
  const char alphabet[] = {'A', '1', '/', '-', ' ', ',', ';', 'b'};
  for (int round = 0; round < 4000; ++round) {
    std::string items;
    const std::size_t length = random() % 70;
    for (std::size_t i = 0; i < length; ++i) {
      // Mostly item bytes, so that items of many lengths come up.
      const std::uint32_t pick = random() % 24;
      items += pick < 8 ? alphabet[pick] : "AB1/-"[pick % 5];
    }
    netlist list;
    list.namenet = "N";
    list.onenet = items.c_str();
    list.AddNet();
    const std::string expected = PinsByRule(items);
    const bool kept = std::count(expected.begin(), expected.end(), ' ') >= 2;
    EXPECT_EQ(Nets(list), kept ? Strings{expected} : Strings{}) << items;
  }
}

// The items near the end of a list of sixteen bytes or more, which are found
// from its last sixteen bytes: "/" and "-" of the items before them in those
// bytes are not theirs, and an item may end at the last byte or at a run of
// separators.
TEST(AddNetTest, ItemsInTheLastSixteenBytes) {
  const char* const cases[] = {
      "U1/1 U2-2 U3/3-3",              // sixteen bytes, all of them the last
      "U1/1 U2-2 U3/3-3;",             // seventeen
      "AAAAAAAAAAAA/1-2 B-2/3",        // the item before the last holds both
      "A/1 BBBBBBBB/C-D E9 F-1 G",     // items without a separator at the end
      "A/1 B/2 ,;, C-3 ;;;;;;;;;;;",   // a run of separators to the end
      "X/1 AAAAAAAAAAAAAAAAAAAA-1",    // a long last item, byte by byte
      "X/1 ,,,,,,,,,,,,,,,,,,,, Y-2",  // a run longer than sixteen before it
      "U1/1 U2-2 U3/3 ZZ-",            // a pin separator as the last byte
      "U1/1 U2-2 U3/3-Z/",
  };
  for (const char* items : cases) {
    netlist list;
    list.namenet = "N";
    list.onenet = items;
    list.AddNet();
    EXPECT_EQ(Nets(list), Strings{PinsByRule(items)}) << items;
  }
}

TEST(AddCompTest, OneEntryPerReference) {
  netlist list;
  list.namenet = " 10K ";
  list.onenet = "R1, R2 ;R3";
  list.AddComp();
  EXPECT_EQ(Entries(list), (Strings{"10K=R1", "10K=R2", "10K=R3"}));
  EXPECT_EQ(list.onenet.Length(), 0);
  EXPECT_EQ(Str(list.namenet), "10K");

  netlist unnamed;
  unnamed.onenet = "R9";
  unnamed.AddComp();
  EXPECT_EQ(Entries(unnamed), (Strings{"=R9"}));
}

// The entries of one statement share one copy of its value; another
// statement has its own, even of the same value.
TEST(AddCompTest, TheEntriesOfAStatementShareTheirValue) {
  netlist list;
  list.namenet = "10K";
  list.onenet = "R1 R2 R3";
  list.AddComp();
  list.namenet = "10K";
  list.onenet = "R4";
  list.AddComp();
  ASSERT_EQ(Entries(list), (Strings{"10K=R1", "10K=R2", "10K=R3", "10K=R4"}));
  const unsigned char* value = list.Entry(0)->Comp.string;
  EXPECT_EQ(list.Entry(1)->Comp.string, value);
  EXPECT_EQ(list.Entry(2)->Comp.string, value);
  EXPECT_NE(list.Entry(3)->Comp.string, value);
}

TEST(AddNetTest, GatherRefusesToPassTheStringLimit) {
  netlist list;
  const std::string chunk(65000, 'A');
  ASSERT_TRUE(list.Gather(reinterpret_cast<const unsigned char*>(chunk.data()), 65000));
  EXPECT_EQ(list.onenet.Length(), 65001);
  const std::string more(533, 'B');
  ASSERT_TRUE(list.Gather(reinterpret_cast<const unsigned char*>(more.data()), 532));
  EXPECT_EQ(list.onenet.Length(), 65534);
  EXPECT_FALSE(list.Gather(reinterpret_cast<const unsigned char*>(more.data()), 0));
  EXPECT_EQ(list.fault, kStatementTooLong);
  EXPECT_EQ(list.onenet.Length(), 65534);
}

TEST(AddNetTest, TheNetCountLimitIsAFaultNotAWrap) {
  netlist list;
  for (int i = 0; i < 32767; ++i) {
    list.namenet = "N";
    list.onenet = "A/1 B/2";
    list.AddNet();
  }
  EXPECT_EQ(list.Items.GetCount(), 32767);
  EXPECT_EQ(list.fault, kNoFault);
  list.namenet = "N";
  list.onenet = "A/1 B/2";
  list.AddNet();
  EXPECT_EQ(list.Items.GetCount(), 32767);
  EXPECT_EQ(list.fault, kTooManyNets);
}

TEST(AddCompTest, TheEntryCountLimitIsAFault) {
  netlist list;
  std::string refs;
  for (int i = 0; i < 20000; ++i) refs += "R ";
  list.namenet = "X";
  list.onenet = refs.c_str();
  list.AddComp();
  list.onenet = refs.c_str();
  list.AddComp();
  EXPECT_EQ(list.TComp.GetCount(), 32767);
  EXPECT_EQ(list.fault, kTooManyEntries);
}

TEST(PrepareLineTest, CutsTheCommentAndUpperCases) {
  TString line("n1 = a/1 % b/2");
  PrepareLine(line);
  EXPECT_EQ(Str(line), "N1 = A/1 ");
  TString whole("% all comment");
  PrepareLine(whole);
  EXPECT_EQ(whole.Length(), 0);
  TString high("\xe9x");
  PrepareLine(high);
  EXPECT_EQ(Str(high), "\xe9X");
}

}  // namespace
}  // namespace vardelk
