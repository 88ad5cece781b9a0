#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/Netlist.h"
#include "model/Pin.h"
#include "support/AList.h"
#include "support/CheckerHints.h"
#include "support/SixteenBytes.h"

namespace vardelk {
namespace {

const unsigned char* Bytes(const std::string& text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

// The empty form of a text: no block, `string` at its own zero `leng`.
bool IsEmptyText(const TString& text) {
  return text.leng == 0 && !text.stored &&
         text.string == reinterpret_cast<const unsigned char*>(&text.leng);
}

// A text of a net's record as the plain path makes it: the same bytes and
// length, zero-terminated, carved from the store unless it is empty.
void ExpectSameText(const TString& made, const TString& plain, const std::string& what) {
  ASSERT_EQ(made.leng, plain.leng) << what;
  if (plain.leng == 0) {
    EXPECT_TRUE(IsEmptyText(made)) << what;
    return;
  }
  EXPECT_TRUE(made.stored) << what;
  EXPECT_EQ(std::memcmp(made.string, plain.string, plain.leng), 0) << what;
  EXPECT_EQ(made.string[made.leng], 0) << what;
}

// The nodes of a list are linked both ways, from `last` down and from
// position 0 up, and each position reaches its element whichever way the
// list walks to it.
void ExpectWellLinked(const AList& list) {
  std::vector<const AList::LObject*> downwards;
  for (const AList::LObject* node = list.last; node != nullptr; node = node->next) {
    downwards.push_back(node);
    if (node->next != nullptr) {
      ASSERT_EQ(node->next->prev, node);
    }
  }
  ASSERT_EQ(downwards.size(), static_cast<std::size_t>(list.GetCount()));
  if (list.last != nullptr) {
    EXPECT_EQ(list.last->prev, nullptr);
  }
  std::vector<void*> upwards;
  list.ForEach([&upwards](void* obj) { upwards.push_back(obj); });
  ASSERT_EQ(upwards.size(), downwards.size());
  for (std::size_t i = 0; i < upwards.size(); ++i) {
    EXPECT_EQ(upwards[i], downwards[downwards.size() - 1 - i]->obj) << i;
  }
  // From the newest down, then from the oldest up: both ends and the cursor.
  for (int i = list.GetCount() - 1; i >= 0; i -= 7) {
    EXPECT_EQ(list[static_cast<std::int16_t>(i)], upwards[static_cast<std::size_t>(i)]) << i;
  }
  for (int i = 0; i < list.GetCount(); i += 5) {
    EXPECT_EQ(list[static_cast<std::int16_t>(i)], upwards[static_cast<std::size_t>(i)]) << i;
  }
}

// The net as the plain path makes it: each pin by CreatePin, on the heap.
void ExpectNetOf(const circuit& net, const std::string& name,
                 const std::vector<std::string>& tokens) {
  const TString plainName(Bytes(name), static_cast<std::uint16_t>(name.size()));
  ExpectSameText(net.name, plainName, "name " + name);
  ASSERT_EQ(net.Items.GetCount(), static_cast<std::int16_t>(tokens.size()));
  ExpectWellLinked(net.Items);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::unique_ptr<pin> plain(
        CreatePin(Bytes(tokens[i]), static_cast<std::uint16_t>(tokens[i].size())));
    const pin* made = net.Pin(static_cast<std::int16_t>(i));
    const std::string what = "pin " + std::to_string(i) + " " + tokens[i].substr(0, 40);
    ExpectSameText(made->device, plain->device, what);
    ExpectSameText(made->namepin, plain->namepin, what);
  }
}

// The item list of `tokens` parted by `separators` (each pair of tokens by the
// next of them, in turn), with the pad a reader's text has past it.
struct ItemList {
  std::string items;
  std::uint16_t length = 0;

  ItemList(const std::vector<std::string>& tokens, const std::vector<std::string>& separators) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      items += tokens[i] + separators[i % separators.size()];
    }
    length = static_cast<std::uint16_t>(items.size());
    items.append(kTextPad, '\0');
  }
};

// Adds the net of `tokens` to `list` twice: from the item list as the
// readers gather it, one blank after each item, and from one whose items are
// parted by every kind and run of separators.
void AddBothWays(netlist& list, const std::string& name, const std::vector<std::string>& tokens) {
  const auto nameLength = static_cast<std::uint16_t>(name.size());
  const ItemList gathered(tokens, {" "});
  list.AddNetOf(Bytes(name), nameLength, Bytes(gathered.items), gathered.length);
  const ItemList parted(tokens, {" , ", ";", "  ", ",", " ;; "});
  // A list at the string limit is gathered the readers' way both times.
  const bool fits = parted.items.size() - kTextPad <= kMaxStringLength;
  const ItemList& second = fits ? parted : gathered;
  list.AddNetOf(Bytes(name), nameLength, Bytes(second.items), second.length);
}

// Every device and namepin length from 0 to 20, parted by "/", by "-", and
// not parted, around the two-loads copy of 4 to 16 bytes; one netlist, so
// that its store passes from chunk to chunk.
TEST(NetBuildingTest, PinsOfEveryShortLengthAsThePlainPathMakesThem) {
  netlist list;
  std::vector<std::vector<std::string>> expected;
  for (int device = 0; device <= 20; ++device) {
    for (int namepin = 0; namepin <= 20; ++namepin) {
      const std::string d(static_cast<std::size_t>(device), 'D');
      const std::string p(static_cast<std::size_t>(namepin), 'P');
      const std::vector<std::string> tokens = {d + "/" + p, d + "-" + p, d + p + "X",
                                               d + "/" + p + "/Q", d + "-" + p + "/Q"};
      const std::string name(static_cast<std::size_t>((device + namepin) % 21), 'N');
      AddBothWays(list, name, tokens);
      expected.push_back(tokens);
      expected.push_back(tokens);
    }
  }
  ASSERT_EQ(list.fault, kNoFault);
  ASSERT_EQ(list.Items.GetCount(), static_cast<std::int16_t>(expected.size()));
  ExpectWellLinked(list.Items);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int device = static_cast<int>(i / 2) / 21;
    const int namepin = static_cast<int>(i / 2) % 21;
    SCOPED_TRACE("device " + std::to_string(device) + " namepin " + std::to_string(namepin));
    ExpectNetOf(*list.Net(static_cast<std::int16_t>(i)),
                std::string(static_cast<std::size_t>((device + namepin) % 21), 'N'), expected[i]);
  }
}

// Nets of 0 to 3 pins (those of fewer than two are not added) and random
// pins of up to 40 bytes, many of them, so that records and texts come from
// several chunks and a pin's blocks from two.
TEST(NetBuildingTest, NetsOfAnyCountAcrossTheStoresChunks) {
  std::mt19937 random(11);
  netlist list;
  std::vector<std::pair<std::string, std::vector<std::string>>> kept;
  for (int round = 0; round < 6000; ++round) {
    std::vector<std::string> tokens(static_cast<std::size_t>(round % 4));
    for (std::string& token : tokens) {
      const std::size_t length = 1 + random() % 40;
      for (std::size_t k = 0; k < length; ++k) token += "AB12/-"[random() % 6];
    }
    const std::string name(random() % 30, 'N');
    AddBothWays(list, name, tokens);
    if (tokens.size() >= 2) {
      kept.emplace_back(name, tokens);
      kept.emplace_back(name, tokens);
    }
  }
  ASSERT_EQ(list.Items.GetCount(), static_cast<std::int16_t>(kept.size()));
  for (std::size_t i = 0; i < kept.size(); ++i) {
    SCOPED_TRACE("net " + std::to_string(i));
    ExpectNetOf(*list.Net(static_cast<std::int16_t>(i)), kept[i].first, kept[i].second);
  }
}

// Pins as long as a statement may be, parted at either end, in the middle or
// not at all, and a name of the longest length.
TEST(NetBuildingTest, TextsAtTheSixteenBitLimits) {
  const std::size_t longest = kMaxStringLength - 4;  // with " A/1 " the whole list
  const std::size_t cuts[] = {0, 1, 15, 16, 17, longest / 2, longest - 2, longest - 1};
  for (const std::size_t cut : cuts) {
    std::string token(longest, 'T');
    token[cut] = cut % 2 == 0 ? '/' : '-';
    const std::vector<std::string> tokens = {token, "A/1"};
    netlist list;
    AddBothWays(list, std::string(kMaxStringLength, 'N'), tokens);
    ASSERT_EQ(list.Items.GetCount(), 2) << cut;
    for (std::int16_t i = 0; i < 2; ++i) {
      SCOPED_TRACE("cut " + std::to_string(cut));
      ExpectNetOf(*list.Net(i), std::string(kMaxStringLength, 'N'), tokens);
    }
  }
  netlist unparted;
  AddBothWays(unparted, "N", {std::string(longest, 'T'), "A/1"});
  ExpectNetOf(*unparted.Net(0), "N", {std::string(longest, 'T'), "A/1"});
}

// A net takes 32767 pins; one more is the fault, and the net is not added.
TEST(NetBuildingTest, ThePinCountLimit) {
  for (const std::size_t count : {std::size_t{32767}, std::size_t{32768}}) {
    SCOPED_TRACE(count);
    std::string items;
    for (std::size_t i = 0; i < count; ++i) items += i % 2 == 0 ? "A," : "A ";
    const auto length = static_cast<std::uint16_t>(items.size() - 1);
    items.append(kTextPad, '\0');
    netlist list;
    list.AddNetOf(Bytes(std::string("N")), 1, Bytes(items), length);
    if (count == 32767) {
      ASSERT_EQ(list.fault, kNoFault);
      ASSERT_EQ(list.Items.GetCount(), 1);
      ExpectNetOf(*list.Net(0), "N", std::vector<std::string>(count, "A"));
    } else {
      EXPECT_EQ(list.fault, kTooManyPins);
      EXPECT_EQ(list.Items.GetCount(), 0);
    }
  }
}

// Under AddressSanitizer every block a net is carved into has its red zone:
// the byte after a text's zero byte, after a pin, after a list node.
TEST(NetBuildingTest, TheMemoryCheckerSeesEachBlock) {
  if (!hints::kAddressSanitizer) GTEST_SKIP() << "only under AddressSanitizer";
  netlist list;
  AddBothWays(list, "GND", {"U1/14", "R2-1"});
  const circuit* net = list.Net(1);
  const pin* first = net->Pin(0);
  volatile unsigned char* device = first->device.string;
  device[first->device.leng] = 0;
  EXPECT_DEATH(device[first->device.leng + 1] = 0, "");
  volatile unsigned char* namepin = first->namepin.string;
  EXPECT_DEATH(namepin[first->namepin.leng + 1] = 0, "");
  volatile unsigned char* name = net->name.string;
  EXPECT_DEATH(name[net->name.leng + 1] = 0, "");
  auto* afterPin = reinterpret_cast<volatile unsigned char*>(const_cast<pin*>(first)) + sizeof(pin);
  EXPECT_DEATH(*afterPin = 0, "");
  auto* afterNode =
      reinterpret_cast<volatile unsigned char*>(net->Items.last) + sizeof(AList::LObject);
  EXPECT_DEATH(*afterNode = 0, "");
}

}  // namespace
}  // namespace vardelk
