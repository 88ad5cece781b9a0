#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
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

// Every size up to a few words, every place in the text and every byte value
// there: the marks tell exactly the texts with a byte below 11, the copy is
// the text, and nothing outside [0, size) is read (each text is a heap block
// of its exact size, for the sanitizers) or written.
TEST(TextRoomTest, CopyMarksTellTheBytesBelowElevenAndCopyExactly) {
  using Copy = std::uint64_t (*)(unsigned char*, const unsigned char*, std::size_t);
  const Copy copies[] = {TextRoom::CopyMarks, TextRoom::CopyShortMarks};
  constexpr std::size_t kGuard = 8;
  for (const Copy copy : copies) {
    for (std::size_t size = 1; size <= 20; ++size) {
      for (std::size_t at = 0; at < size; ++at) {
        for (int value = 0; value < 256; ++value) {
          std::unique_ptr<unsigned char[]> text(new unsigned char[size]);
          for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<unsigned char>('A' + i);
          text[at] = static_cast<unsigned char>(value);
          std::vector<unsigned char> out(size + 2 * kGuard, '#');
          const std::uint64_t marks = copy(out.data() + kGuard, text.get(), size);
          ASSERT_EQ(TextRoom::Common(marks), value >= 11) << size << " " << at << " " << value;
          ASSERT_EQ(std::string(out.begin() + kGuard, out.begin() + kGuard + size),
                    std::string(text.get(), text.get() + size))
              << size << " " << at << " " << value;
          ASSERT_EQ(std::string(out.begin(), out.begin() + kGuard), std::string(kGuard, '#'));
          ASSERT_EQ(std::string(out.end() - kGuard, out.end()), std::string(kGuard, '#'));
        }
      }
    }
    std::vector<unsigned char> out(kGuard, '#');
    EXPECT_TRUE(TextRoom::Common(copy(out.data(), nullptr, 0)));
    EXPECT_EQ(std::string(out.begin(), out.end()), std::string(kGuard, '#'));
  }
}

// What the batch must write: each piece as the stream's operator<< writes it.
std::string ByStream(const std::vector<TString>& texts, bool textMode) {
  TextOut os;
  os.AttachMemory(textMode);
  for (const TString& text : texts) os << text << " ";
  os << "\n";
  return os.Memory();
}

std::string ByBatch(const std::vector<TString>& texts, bool textMode) {
  TextOut os;
  os.AttachMemory(textMode);
  {
    TextBatch out(os);
    TextRoom room(out);
    for (const TString& text : texts) {
      room.Add(text);
      room.Add(" ");
    }
    room.AddLineEnd();
  }
  return os.Memory();
}

TEST(TextBatchTest, TextsAsTheStreamWritesThem) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"common", "U12/A7"},
      {"a zero byte ends the text", std::string("AB\0CD", 5)},
      {"a zero byte first", std::string("\0CD", 3)},
      {"a line feed is a line end", "AB\nCD"},
      {"a line feed last", "ABCDEFGHIJ\n"},
      {"a zero byte hides a later line feed", std::string("AB\0\nCD", 6)},
      {"a line feed before a zero byte", std::string("A\nB\0\nC", 6)},
      {"other bytes below 11 as they are", "A\tB\rC\x01"},
      {"bytes above 127 as they are", "\xC3\xA9\xFF\x80"},
      {"longer than a buffer of pieces", std::string(5000, 'x') + "\n" + std::string(70, 'y')},
      {"the longest text", std::string(65535, 'L')},
      {"the longest text with line feeds", std::string(32767, '\n') + std::string(32768, 'M')},
  };
  for (const bool textMode : {true, false}) {
    for (const auto& c : cases) {
      // After another piece, and as the first piece of the batch.
      const std::vector<TString> texts = {Text("N1"), Text(c.bytes), Text("N2")};
      EXPECT_EQ(ByBatch(texts, textMode), ByStream(texts, textMode))
          << c.what << (textMode ? " (text mode)" : " (binary)");
      const std::vector<TString> first = {Text(c.bytes), Text("N2")};
      EXPECT_EQ(ByBatch(first, textMode), ByStream(first, textMode))
          << c.what << (textMode ? " (text mode, first)" : " (binary, first)");
    }
  }
}

// The net form as the stream writes its pieces one by one.
std::string NetByStream(const circuit& net, TextOut& os) {
  os << net.name << " = ";
  const std::int16_t n = net.Items.GetCount();
  for (std::int16_t i = 1; i <= n; ++i) {
    const pin& pp = *net.Pin(static_cast<std::int16_t>(i - 1));
    os << pp.device << "/" << pp.namepin;
    if (i == n) {
      os << ";";
    } else {
      os << " , ";
      if (i % 6 == 0) os << "\n        ";
    }
  }
  os << "\n";
  return os.Memory();
}

// Random texts: mostly short and common, now and then empty, long, or with a
// zero byte, a line feed or another low byte.
std::string RandomText(std::mt19937& random) {
  static const char kUnusual[] = {'\0', '\n', '\t', '\r', '\x0B', '\x80'};
  const std::size_t size = random() % 8 == 0 ? random() % 40 : random() % 9;
  std::string text;
  for (std::size_t i = 0; i < size; ++i) text += static_cast<char>('0' + random() % 43);
  if (!text.empty() && random() % 10 == 0) {
    text[random() % text.size()] = kUnusual[random() % sizeof kUnusual];
  }
  return text;
}

std::vector<std::unique_ptr<circuit>> RandomNets(int count, std::mt19937& random) {
  std::vector<std::unique_ptr<circuit>> nets;
  for (int i = 0; i < count; ++i) {
    auto net = std::make_unique<circuit>();
    net->name = Text(RandomText(random));
    const int pins = static_cast<int>(random() % 20);
    for (int p = 0; p < pins; ++p) {
      auto* node = new pin;
      node->device = Text(RandomText(random));
      node->namepin = Text(RandomText(random));
      net->Items.Add(node);
    }
    nets.push_back(std::move(net));
  }
  return nets;
}

// Enough nets for several buffers, so that forms are cut by the buffer's end
// at every kind of place.
TEST(TextFormsTest, NetsAndEntriesAsTheStreamWritesTheirPieces) {
  std::mt19937 random(7);
  const auto nets = RandomNets(3000, random);
  AList entries;
  std::vector<std::unique_ptr<CompName>> owned;
  for (int i = 0; i < 3000; ++i) {
    owned.push_back(std::make_unique<CompName>());
    owned.back()->Comp = Text(RandomText(random));
    owned.back()->Name = Text(RandomText(random));
    entries.Add(owned.back().get());
  }
  AList list;
  for (const auto& net : nets) list.Add(net.get());
  for (const bool textMode : {true, false}) {
    TextOut expected;
    expected.AttachMemory(textMode);
    for (const auto& entry : owned) {
      expected << entry->Comp << " = " << entry->Name << ";\n";
    }
    for (const auto& net : nets) NetByStream(*net, expected);

    TextOut os;
    os.AttachMemory(textMode);
    {
      TextBatch out(os);
      AddEntryForms(out, entries);
      AddNetForms(out, list);
    }
    ASSERT_GT(os.Memory().size(), 3 * kTextOutRoomSize);
    EXPECT_EQ(os.Memory(), expected.Memory()) << (textMode ? "text mode" : "binary");

    // One form at a time, through the stream's operators.
    TextOut one;
    one.AttachMemory(textMode);
    for (const auto& entry : owned) one << *entry;
    for (const auto& net : nets) one << *net;
    EXPECT_EQ(one.Memory(), expected.Memory()) << (textMode ? "text mode" : "binary");
  }
}

}  // namespace
}  // namespace vardelk
