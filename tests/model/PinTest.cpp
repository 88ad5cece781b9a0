#include <gtest/gtest.h>

#include <memory>

#include "helpers/ModelText.h"
#include "model/Circuit.h"
#include "model/Pin.h"

namespace vardelk {
namespace {

using testing::Str;

TEST(CreatePinTest, SplitsAtFirstSlashElseFirstDash) {
  struct Case {
    const char* token;
    const char* device;
    const char* namepin;
  };
  const Case cases[] = {
      {"U1/14", "U1", "14"}, {"U1-14", "U1", "14"},   {"U1-A/3", "U1-A", "3"},
      {"R-1-2", "R", "1-2"}, {"R1/A-B", "R1", "A-B"}, {"C5/", "C5", ""},
      {"/7", "", "7"},       {"J1", "", ""},          {"A/B/C", "A", "B/C"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<pin> p(CreatePin(TString(c.token)));
    EXPECT_EQ(Str(p->device), c.device) << c.token;
    EXPECT_EQ(Str(p->namepin), c.namepin) << c.token;
  }
}

TEST(CreatePinTest, SearchesBeforeAZeroByteAndKeepsTheRestOfTheToken) {
  const unsigned char bytes[] = {'U', '1', '/', '2', 0, 'X', '/'};
  std::unique_ptr<pin> p(CreatePin(TString(bytes, 7)));
  EXPECT_EQ(p->device.Length(), 2);
  EXPECT_EQ(p->namepin.Length(), 4);  // "2", the zero byte, "X/"
  const unsigned char hidden[] = {'U', '1', 0, '/', '2'};
  std::unique_ptr<pin> q(CreatePin(TString(hidden, 5)));
  EXPECT_EQ(q->device.Length(), 0);  // the "/" after the zero byte is not found
  EXPECT_EQ(q->namepin.Length(), 0);
}

TEST(PinOrderTest, ByDeviceThenNamepinAsBytes) {
  auto order = [](const char* a, const char* b) {
    std::unique_ptr<pin> p(CreatePin(TString(a)));
    std::unique_ptr<pin> q(CreatePin(TString(b)));
    return static_cast<int>(*p != *q);
  };
  EXPECT_EQ(order("U1/2", "U10/1"), -1);  // a prefix sorts first
  EXPECT_EQ(order("U2/1", "U10/1"), 1);   // byte order, not numeric
  EXPECT_EQ(order("U1/10", "U1/2"), -1);
  EXPECT_EQ(order("U1/2", "U1/2"), 0);
  EXPECT_EQ(order("J1", "A/1"), -1);  // the empty pin sorts first
  EXPECT_EQ(order("\xC0/1", "Z/1"), 1);
  std::unique_ptr<pin> p(CreatePin(TString("U1/1")));
  std::unique_ptr<pin> q(CreatePin(TString("U1/1")));
  EXPECT_EQ(ComparePin(p.get(), q.get()), 0);
}

TEST(CircuitTest, NewRecordsAreEmpty) {
  circuit net;
  EXPECT_EQ(net.tag, 0);
  EXPECT_EQ(net.Items.GetCount(), 0);
  EXPECT_EQ(net.name.Length(), 0);
}

circuit* MakeNet(std::initializer_list<const char*> pins) {
  auto* net = new circuit;
  for (const char* p : pins) net->Items.Add(CreatePin(TString(p)));
  return net;
}

TEST(CircuitTest, EqualitySortsBothAndComparesMultisets) {
  std::unique_ptr<circuit> a(MakeNet({"U10/1", "U2/1", "U1/2", "U1/10"}));
  std::unique_ptr<circuit> b(MakeNet({"U1/2", "U1/10", "U2/1", "U10/1"}));
  EXPECT_EQ(*a == *b, -1);
  EXPECT_EQ(testing::NetText(*a), ": U1/10 U1/2 U10/1 U2/1");
  EXPECT_EQ(testing::NetText(*b), ": U1/10 U1/2 U10/1 U2/1");

  std::unique_ptr<circuit> twice(MakeNet({"U1/1", "U1/1", "U2/1"}));
  std::unique_ptr<circuit> once(MakeNet({"U2/1", "U1/1"}));
  EXPECT_EQ(*twice == *once, 0);
  EXPECT_EQ(testing::NetText(*once), ": U1/1 U2/1");  // sorted even though unequal

  std::unique_ptr<circuit> lower(MakeNet({"U1/a", "U2/1"}));
  std::unique_ptr<circuit> upper(MakeNet({"U1/A", "U2/1"}));
  EXPECT_EQ(*lower == *upper, 0);

  std::unique_ptr<circuit> empty1(MakeNet({"J1", "X/1"}));
  std::unique_ptr<circuit> empty2(MakeNet({"X/1", "K2"}));
  EXPECT_EQ(*empty1 == *empty2, -1);  // two empty pins are equal
}

TEST(CircuitTest, OrderOfNetsByCountThenPins) {
  std::unique_ptr<circuit> small(MakeNet({"Z/1", "Z/2"}));
  std::unique_ptr<circuit> big(MakeNet({"A/1", "A/2", "A/3"}));
  EXPECT_EQ(*small != *big, -1);
  EXPECT_EQ(*big != *small, 1);
  std::unique_ptr<circuit> c(MakeNet({"B/2", "A/1"}));
  std::unique_ptr<circuit> d(MakeNet({"A/1", "B/3"}));
  EXPECT_EQ(*c != *d, -1);
  EXPECT_EQ(CompareCirc(d.get(), c.get()), 1);
  EXPECT_EQ(*c != *c, 0);
}

}  // namespace
}  // namespace vardelk
