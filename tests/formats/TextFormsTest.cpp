#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/TextBatch.h"
#include "formats/TextForms.h"
#include "helpers/StringText.h"
#include "model/Circuit.h"
#include "model/CompName.h"
#include "platform/TextOut.h"
#include "support/Limits.h"

namespace vardelk {
namespace {

using testing::Text;

// The forms written the plain way, byte by byte from their definition: a
// text up to its first zero byte, every line feed (of a text too) as the
// stream's line end.
class PlainWriter {
 public:
  explicit PlainWriter(bool crlf) : crlf_(crlf) {}
  void Put(const char* literal) {
    for (; *literal != 0; ++literal) Byte(*literal);
  }
  void Put(const TString& text) {
    for (std::uint16_t i = 0; i < text.leng && text.string[i] != 0; ++i) {
      Byte(static_cast<char>(text.string[i]));
    }
  }
  void Entry(const CompName& entry) {
    Put(entry.Comp);
    Put(" = ");
    Put(entry.Name);
    Put(";\n");
  }
  void Net(const circuit& net) {
    Put(net.name);
    Put(" = ");
    const std::int16_t count = net.Items.GetCount();
    for (std::int16_t i = 0; i < count; ++i) {
      if (i > 0) Put(" , ");
      if (i > 0 && i % 6 == 0) Put("\n        ");
      Put(net.Pin(i)->device);
      Put("/");
      Put(net.Pin(i)->namepin);
    }
    Put(count > 0 ? ";\n" : "\n");
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  void Byte(char c) {
    if (c == '\n' && crlf_) bytes_ += '\r';
    bytes_ += c;
  }
  const bool crlf_;
  std::string bytes_;
};

// A list of nets that owns them.
struct Nets {
  std::vector<std::unique_ptr<circuit>> owned;
  AList list;
  circuit& Add(const std::string& name) {
    owned.push_back(std::make_unique<circuit>());
    owned.back()->name = Text(name);
    list.Add(owned.back().get());
    return *owned.back();
  }
};

void AddPin(circuit& net, const std::string& device, const std::string& name) {
  auto* made = new pin;
  made->device = Text(device);
  made->namepin = Text(name);
  net.Items.Add(made);
}

std::string Written(const Nets& nets, bool crlf, TextBytes bytes) {
  TextOut os;
  os.AttachMemory(crlf);
  {
    TextBatch out(os);
    AddNetForms(out, nets.list, bytes);
  }
  return os.Memory();
}

// Both kinds of text, for texts that hold no zero byte and no line feed.
constexpr TextBytes kBothKinds[] = {TextBytes::kAny, TextBytes::kClean};

std::string Kind(TextBytes bytes) { return bytes == TextBytes::kClean ? " clean" : " any"; }

std::string Plain(const Nets& nets, bool crlf) {
  PlainWriter plain(crlf);
  for (const auto& net : nets.owned) plain.Net(*net);
  return plain.Bytes();
}

std::string Repeat(std::size_t size, char first) {
  std::string text;
  for (std::size_t i = 0; i < size; ++i) text += static_cast<char>(first + i % 20);
  return text;
}

// The net form byte by byte for nets of 0, 1, 6, 7, 12 and 13 pins: a line
// break after every sixth pin that is not the last.
TEST(TextFormsTest, NetsOfEachLineCount) {
  const std::string six = "U1/1 , U2/2 , U3/3 , U4/4 , U5/5 , U6/6";
  const std::string sixMore = "U7/7 , U8/8 , U9/9 , U10/10 , U11/11 , U12/12";
  const struct {
    int pins;
    std::string form;  // with line feeds
  } cases[] = {
      {0, "N = \n"},
      {1, "N = U1/1;\n"},
      {6, "N = " + six + ";\n"},
      {7, "N = " + six + " , \n        U7/7;\n"},
      {12, "N = " + six + " , \n        " + sixMore + ";\n"},
      {13, "N = " + six + " , \n        " + sixMore + " , \n        U13/13;\n"},
  };
  for (const auto& c : cases) {
    Nets nets;
    circuit& net = nets.Add("N");
    for (int i = 1; i <= c.pins; ++i) AddPin(net, "U" + std::to_string(i), std::to_string(i));
    std::string crlfForm;
    for (const char byte : c.form)
      crlfForm += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
    for (const TextBytes bytes : kBothKinds) {
      EXPECT_EQ(Written(nets, false, bytes), c.form) << c.pins << Kind(bytes);
      EXPECT_EQ(Written(nets, true, bytes), crlfForm) << c.pins << Kind(bytes);
    }
  }
}

// Device, pin name and net name of every size from 0 to past two words,
// each with the other texts short.
TEST(TextFormsTest, TextsOfEverySize) {
  Nets nets;
  for (std::size_t size = 0; size <= 40; ++size) {
    AddPin(nets.Add("N"), Repeat(size, 'A'), "1");
    AddPin(nets.Add("N"), "U1", Repeat(size, 'a'));
    AddPin(nets.Add(Repeat(size, 'K')), "U1", "1");
    circuit& both = nets.Add(Repeat(size, 'K'));
    for (int pin = 0; pin < 8; ++pin) AddPin(both, Repeat(size, 'A'), Repeat(size, 'a'));
  }
  for (const TextBytes bytes : kBothKinds) {
    for (const bool crlf : {true, false}) {
      EXPECT_EQ(Written(nets, crlf, bytes), Plain(nets, crlf)) << Kind(bytes);
    }
  }
}

// A byte that needs care (or not) in each place a text can stand: the net's
// name, a line's first pin and a later one, a line after several breaks, and
// the last pin; in the device and in the pin name, at its start, middle and
// end. The texts without a zero byte or a line feed are clean.
TEST(TextFormsTest, BytesThatNeedCareInEveryPlace) {
  const char kBytes[] = {'\0', '\n', '\r', '\t', '\x01', '\x0B', '\x1A', '\x7F', '\x80'};
  const int kPins = 40;
  for (const char byte : kBytes) {
    const bool clean = byte != '\0' && byte != '\n';
    for (const std::string& text : {std::string(1, byte) + "U1", "U" + std::string(1, byte) + "1",
                                    "U12" + std::string(1, byte)}) {
      Nets nets;
      AddPin(nets.Add(text), "U1", "1");
      for (const int place : {0, 1, 5, 6, 7, 25, 30, 36, kPins - 1}) {
        for (const bool inDevice : {true, false}) {
          circuit& net = nets.Add("N");
          for (int i = 0; i < kPins; ++i) {
            const bool here = i == place;
            AddPin(net, here && inDevice ? text : "U7", here && !inDevice ? text : "14");
          }
        }
      }
      for (const TextBytes bytes : kBothKinds) {
        if (bytes == TextBytes::kClean && !clean) continue;
        for (const bool crlf : {true, false}) {
          EXPECT_EQ(Written(nets, crlf, bytes), Plain(nets, crlf))
              << static_cast<int>(byte) << Kind(bytes) << (crlf ? " text mode" : " binary");
        }
      }
    }
  }
}

// Texts known clean are put as they are, without a look at their bytes: a
// zero byte or a line feed in one, which a reader's line never holds, would
// come out as it is.
TEST(TextFormsTest, CleanTextsArePutAsTheyAre) {
  Nets nets;
  AddPin(nets.Add(std::string("N\0", 2)), std::string("U\n1", 3), std::string("\0", 1));
  EXPECT_EQ(Written(nets, false, TextBytes::kClean), std::string("N\0 = U\n1/\0;\n", 12));
  EXPECT_EQ(Written(nets, false, TextBytes::kAny), "N = U\n1/;\n");
  EXPECT_EQ(Written(nets, true, TextBytes::kAny), "N = U\r\n1/;\r\n");
}

// Nets of every size from 0 to 60 pins, whose pins cross the buffer's end at
// every place: a first net with a long name fills the buffer but for `left`
// bytes.
TEST(TextFormsTest, FormsAcrossTheBufferEnd) {
  Nets nets;
  circuit& filler = nets.Add(std::string(kTextOutRoomSize - 1000, 'F'));
  AddPin(filler, "F", "1");
  for (int pins = 0; pins <= 60; ++pins) {
    circuit& net = nets.Add("NET" + std::to_string(pins));
    for (int i = 0; i < pins; ++i) AddPin(net, "U" + std::to_string(i * 37 % 1000), "1");
  }
  for (std::size_t left = 0; left <= 1200; ++left) {
    filler.name = Text(std::string(kTextOutRoomSize - left - 9, 'F'));
    for (const TextBytes bytes : kBothKinds) {
      for (const bool crlf : {true, false}) {
        ASSERT_EQ(Written(nets, crlf, bytes), Plain(nets, crlf))
            << left << Kind(bytes) << (crlf ? " text" : " binary");
      }
    }
  }
}

// Texts too long for one room together, or alone: a pin of two of the
// longest texts, a net name and an entry of the longest texts, each after a
// buffer filled but for a few bytes.
TEST(TextFormsTest, TextsLongerThanARoom) {
  const std::string longest(kMaxStringLength, 'L');
  for (const std::size_t left : {0, 3, 100}) {
    Nets nets;
    AddPin(nets.Add(std::string(kTextOutRoomSize - left - 9, 'F')), "F", "1");
    AddPin(nets.Add("N"), longest, longest);
    AddPin(nets.Add(longest), "U1", "1");
    circuit& many = nets.Add(longest);
    for (int i = 0; i < 8; ++i) AddPin(many, i % 2 == 0 ? longest : "U1", longest);
    for (const TextBytes bytes : kBothKinds) {
      for (const bool crlf : {true, false}) {
        ASSERT_EQ(Written(nets, crlf, bytes), Plain(nets, crlf))
            << left << Kind(bytes) << (crlf ? " text" : " binary");
      }
    }
  }
}

// An odd text in a net that crosses the buffer's end: part of the net is in
// the stream when its odd text comes.
TEST(TextFormsTest, AnOddTextAfterTheBufferEnd) {
  for (std::size_t left = 0; left <= 700; left += 7) {
    Nets nets;
    AddPin(nets.Add(std::string(kTextOutRoomSize - left - 9, 'F')), "F", "1");
    circuit& net = nets.Add("N");
    for (int i = 0; i < 50; ++i) AddPin(net, "U" + std::to_string(i), i == 45 ? "A\nB" : "2");
    for (const bool crlf : {true, false}) {
      ASSERT_EQ(Written(nets, crlf, TextBytes::kAny), Plain(nets, crlf))
          << left << (crlf ? " text" : " binary");
    }
  }
}

// Many short nets in a row, of 1, 2, 7, 8, 9 and more pins, with one odd
// text at each place of one of them: the nets before it and the pins after
// it come out unchanged.
TEST(TextFormsTest, AnOddTextAmongManyNets) {
  const int kSizes[] = {1, 2, 7, 8, 9, 2, 13, 3, 6, 12, 1, 5};
  for (const std::string& odd : {std::string("U\n1"), std::string("U\0"
                                                                  "1",
                                                                  3)}) {
    for (int oddNet = 0; oddNet < 150; oddNet += 7) {
      Nets nets;
      for (int n = 0; n < 200; ++n) {
        const int pins = kSizes[n % 12];
        circuit& net = nets.Add(n == oddNet && pins == 2 ? odd : "N" + std::to_string(n));
        for (int i = 0; i < pins; ++i) {
          const bool here = n == oddNet && i == (n / 7) % pins;
          AddPin(net, here ? odd : "U" + std::to_string(n), here ? "1" : std::to_string(i));
        }
      }
      for (const bool crlf : {true, false}) {
        ASSERT_EQ(Written(nets, crlf, TextBytes::kAny), Plain(nets, crlf))
            << oddNet << (crlf ? " text" : " binary");
      }
    }
  }
}

// A net of the most pins, with clean texts, and one with an odd text near its
// end: it is put in many rooms.
TEST(TextFormsTest, TheLargestNet) {
  for (const int odd : {-1, 32000}) {
    Nets nets;
    AddPin(nets.Add("A"), "U1", "1");
    circuit& net = nets.Add("BIG");
    for (int i = 0; i < 32767; ++i) {
      AddPin(net, "U" + std::to_string(i % 997), i == odd ? std::string("1\n") : "27");
    }
    AddPin(nets.Add("Z"), "U2", "2");
    for (const TextBytes bytes : kBothKinds) {
      if (bytes == TextBytes::kClean && odd >= 0) continue;
      for (const bool crlf : {true, false}) {
        ASSERT_EQ(Written(nets, crlf, bytes), Plain(nets, crlf))
            << odd << Kind(bytes) << (crlf ? " text" : " binary");
      }
    }
  }
}

// Entries of every size, with and without texts that need care, across
// several buffers.
TEST(TextFormsTest, EntriesAsWritten) {
  for (const bool odd : {true, false}) {
    std::vector<std::unique_ptr<CompName>> owned;
    AList entries;
    for (int round = 0; round < 100; ++round) {
      for (std::size_t size = 0; size <= 40; ++size) {
        const std::string comp = odd && size % 2 == 1 ? std::string("C\0D", 3) : "C";
        owned.push_back(std::make_unique<CompName>());
        owned.back()->Comp = Text(comp + Repeat(size, 'a'));
        owned.back()->Name = Text(odd && size % 3 == 0 ? "R\n1" : Repeat(size, 'R'));
        entries.Add(owned.back().get());
      }
    }
    for (const TextBytes bytes : kBothKinds) {
      if (bytes == TextBytes::kClean && odd) continue;
      for (const bool crlf : {true, false}) {
        PlainWriter plain(crlf);
        for (const auto& entry : owned) plain.Entry(*entry);
        TextOut os;
        os.AttachMemory(crlf);
        {
          TextBatch out(os);
          AddEntryForms(out, entries, bytes);
        }
        ASSERT_GT(os.Memory().size(), kTextOutRoomSize);
        EXPECT_EQ(os.Memory(), plain.Bytes()) << odd << Kind(bytes) << (crlf ? " text" : " binary");
      }
    }
  }
}

}  // namespace
}  // namespace vardelk
