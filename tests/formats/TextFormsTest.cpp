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

namespace vardelk {
namespace {

using testing::Text;

// Every size up to past the quick ones: a quick copy puts the text and its
// zero byte and nothing before them, and a longer text is refused; nothing
// after the kQuickText + 1 bytes of room is written.
TEST(TextRoomTest, QuickCopiesPutTheTextAndItsZeroByte) {
  using Copy = bool (*)(unsigned char*, const unsigned char*, std::size_t);
  const Copy copies[] = {TextRoom::CopyQuick, TextRoom::CopyQuickShort, TextRoom::CopyQuickLong};
  constexpr std::size_t kGuard = 8;
  constexpr std::size_t kRoom = TextRoom::kQuickText + 1;
  for (const Copy copy : copies) {
    for (std::size_t size = 0; size <= TextRoom::kQuickText + 10; ++size) {
      std::string bytes;
      for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>('A' + i % 26);
      const TString text = Text(bytes);
      std::string out(kGuard + kRoom + kGuard, '#');
      auto* to = reinterpret_cast<unsigned char*>(&out[kGuard]);
      const bool quick = copy(to, text.string, size);
      ASSERT_EQ(quick, size <= TextRoom::kQuickText) << size;
      EXPECT_EQ(out.substr(0, kGuard), std::string(kGuard, '#')) << size;
      EXPECT_EQ(out.substr(kGuard + kRoom), std::string(kGuard, '#')) << size;
      if (!quick) continue;
      // An empty text puts nothing.
      const std::string put = size > 0 ? bytes + '\0' : "#";
      EXPECT_EQ(out.substr(kGuard, put.size()), put) << size;
    }
  }
}

// Every size up to past three steps of the wide check, every place and every
// byte value there; each range is a heap block of its exact size, for the
// sanitizers.
TEST(TextRoomTest, AllCommonTellsTheBytesBelowEleven) {
  for (std::size_t size = 0; size <= 3 * 64 + 20; ++size) {
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[size + 1]);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>('0' + i % 40);
    ASSERT_TRUE(TextRoom::AllCommon(bytes.get(), bytes.get() + size)) << size;
    for (std::size_t at = 0; at < size; ++at) {
      const unsigned char kept = bytes[at];
      for (int value = 0; value < 256; ++value) {
        bytes[at] = static_cast<unsigned char>(value);
        ASSERT_EQ(TextRoom::AllCommon(bytes.get(), bytes.get() + size), value >= 11)
            << size << " " << at << " " << value;
      }
      bytes[at] = kept;
    }
  }
}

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

std::string Written(const Nets& nets, bool crlf) {
  TextOut os;
  os.AttachMemory(crlf);
  {
    TextBatch out(os);
    AddNetForms(out, nets.list);
  }
  return os.Memory();
}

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

// Device, pin name and net name of every size from 0 to past the quick
// ones, each with the other texts short.
TEST(TextFormsTest, TextsOfEverySize) {
  Nets nets;
  for (std::size_t size = 0; size <= 40; ++size) {
    AddPin(nets.Add("N"), Repeat(size, 'A'), "1");
    AddPin(nets.Add("N"), "U1", Repeat(size, 'a'));
    AddPin(nets.Add(Repeat(size, 'K')), "U1", "1");
    circuit& both = nets.Add(Repeat(size, 'K'));
    for (int pin = 0; pin < 8; ++pin) AddPin(both, Repeat(size, 'A'), Repeat(size, 'a'));
  }
  for (const bool crlf : {true, false}) EXPECT_EQ(Written(nets, crlf), Plain(nets, crlf));
}

// A byte that needs care (or not) in each place a text can stand: the net's
// name, a line's first pin and a later one, a line after several breaks, and
// the last pin; in the device and in the pin name, at its start, middle and
// end.
TEST(TextFormsTest, BytesThatNeedCareInEveryPlace) {
  const char kBytes[] = {'\0', '\n', '\r', '\t', '\x01', '\x0A', '\x0B', '\x1A', '\x7F', '\x80'};
  const int kPins = 40;  // past the line feeds that a net leaves for later
  for (const char byte : kBytes) {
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
      for (const bool crlf : {true, false}) {
        EXPECT_EQ(Written(nets, crlf), Plain(nets, crlf))
            << static_cast<int>(byte) << (crlf ? " text mode" : " binary");
      }
    }
  }
}

// Nets of every size from 0 to well past the line feeds that a net leaves
// for later, whose pins cross the buffer's end at every place: a first net
// with a long name fills the buffer but for `left` bytes.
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
    for (const bool crlf : {true, false}) {
      ASSERT_EQ(Written(nets, crlf), Plain(nets, crlf)) << left << (crlf ? " text" : " binary");
    }
  }
}

// An odd text in a net that crosses the buffer's end: the net is put again
// from its start after part of it has been put.
TEST(TextFormsTest, AnOddTextAfterTheBufferEnd) {
  for (std::size_t left = 0; left <= 700; left += 7) {
    Nets nets;
    AddPin(nets.Add(std::string(kTextOutRoomSize - left - 9, 'F')), "F", "1");
    circuit& net = nets.Add("N");
    for (int i = 0; i < 50; ++i) AddPin(net, "U" + std::to_string(i), i == 45 ? "A\nB" : "2");
    for (const bool crlf : {true, false}) {
      ASSERT_EQ(Written(nets, crlf), Plain(nets, crlf)) << left << (crlf ? " text" : " binary");
    }
  }
}

// Many short nets in a row, of 1, 2, 7, 8, 9 and more pins, with one odd
// text at each place of one of them: the nets put quickly before it and the
// pins after it must come out unchanged, however many nets are put together
// before the bytes are checked.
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
        ASSERT_EQ(Written(nets, crlf), Plain(nets, crlf)) << oddNet << (crlf ? " text" : " binary");
      }
    }
  }
}

// A net of the most pins, with quick texts, and one with an odd text near its
// end: it is put in many pieces, each checked before the room is made.
TEST(TextFormsTest, TheLargestNet) {
  for (const int odd : {-1, 32000}) {
    Nets nets;
    AddPin(nets.Add("A"), "U1", "1");
    circuit& net = nets.Add("BIG");
    for (int i = 0; i < 32767; ++i) {
      AddPin(net, "U" + std::to_string(i % 997), i == odd ? std::string("1\n") : "27");
    }
    AddPin(nets.Add("Z"), "U2", "2");
    for (const bool crlf : {true, false}) {
      ASSERT_EQ(Written(nets, crlf), Plain(nets, crlf)) << odd << (crlf ? " text" : " binary");
    }
  }
}

TEST(TextFormsTest, EntriesAsWritten) {
  std::vector<std::unique_ptr<CompName>> owned;
  AList entries;
  PlainWriter plain(true);
  for (std::size_t size = 0; size <= 40; ++size) {
    for (const std::string& comp :
         {Repeat(size, 'A'), std::string("C\0D", 3) + Repeat(size, 'a')}) {
      owned.push_back(std::make_unique<CompName>());
      owned.back()->Comp = Text(comp);
      owned.back()->Name = Text(size % 3 == 0 ? "R\n1" : Repeat(size, 'R'));
      entries.Add(owned.back().get());
      plain.Entry(*owned.back());
    }
  }
  TextOut os;
  os.AttachMemory(true);
  {
    TextBatch out(os);
    AddEntryForms(out, entries);
  }
  EXPECT_EQ(os.Memory(), plain.Bytes());
}

}  // namespace
}  // namespace vardelk
