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
  constexpr std::size_t kGuard = 8;
  for (std::size_t size = 1; size <= 20; ++size) {
    for (std::size_t at = 0; at < size; ++at) {
      for (int value = 0; value < 256; ++value) {
        std::unique_ptr<unsigned char[]> text(new unsigned char[size]);
        for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<unsigned char>('A' + i);
        text[at] = static_cast<unsigned char>(value);
        std::vector<unsigned char> out(size + 2 * kGuard, '#');
        const std::uint64_t marks = TextRoom::CopyMarks(out.data() + kGuard, text.get(), size);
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
  EXPECT_TRUE(TextRoom::Common(TextRoom::CopyMarks(out.data(), nullptr, 0)));
  EXPECT_EQ(std::string(out.begin(), out.end()), std::string(kGuard, '#'));
}

// The copies without marks, of every size up to past the longest that a
// word pair takes, with bytes of every value, from a text followed by its
// zero byte: the text, and nothing else read or written but that zero byte,
// which CopyShort copies with the texts of 1 to 3 bytes.
TEST(TextRoomTest, CopiesPutExactlyTheText) {
  using Copy = void (*)(unsigned char*, const unsigned char*, std::size_t);
  const struct {
    const char* what;
    Copy copy;
    std::size_t withZero[2];  // the sizes whose zero byte is copied too
  } copies[] = {{"Copy", TextRoom::Copy, {1, 0}}, {"CopyShort", TextRoom::CopyShort, {1, 3}}};
  constexpr std::size_t kGuard = 8;
  for (const auto& c : copies) {
    for (std::size_t size = 0; size <= 40; ++size) {
      std::unique_ptr<unsigned char[]> text(new unsigned char[size + 1]);
      for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<unsigned char>(i * 37 + size);
      text[size] = 0;
      std::vector<unsigned char> out(size + 1 + 2 * kGuard, '#');
      c.copy(out.data() + kGuard, text.get(), size);
      const bool withZero = size >= c.withZero[0] && size <= c.withZero[1];
      const std::size_t put = withZero ? size + 1 : size;
      EXPECT_EQ(std::string(out.begin() + kGuard, out.begin() + kGuard + put),
                std::string(text.get(), text.get() + put))
          << c.what << " " << size;
      EXPECT_EQ(std::string(out.begin(), out.begin() + kGuard), std::string(kGuard, '#'))
          << c.what << " " << size;
      EXPECT_EQ(std::string(out.begin() + kGuard + put, out.end()),
                std::string(out.size() - kGuard - put, '#'))
          << c.what << " " << size;
    }
  }
}

// A room takes what a stream lends at most, and refuses more, with nothing
// put.
TEST(TextRoomTest, TakesAtMostWhatAStreamLends) {
  TextOut os;
  os.AttachMemory(false);
  {
    TextBatch out(os);
    TextRoom room(out);
    EXPECT_FALSE(room.Fits(1));
    EXPECT_FALSE(room.Takes(kTextOutRoomSize + 1));
    EXPECT_FALSE(room.Fits(1));
    ASSERT_TRUE(room.Takes(kTextOutRoomSize));
    EXPECT_TRUE(room.Fits(kTextOutRoomSize));
    room.Put("AB");
    EXPECT_FALSE(room.Fits(kTextOutRoomSize - 1));
    EXPECT_TRUE(room.Takes(kTextOutRoomSize));
    room.Put("C");
  }
  EXPECT_EQ(os.Memory(), "ABC");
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

// Random texts: mostly short, now and then empty or long, and now and then
// with one of the bytes `odd`.
std::string RandomText(std::mt19937& random, const std::string& odd) {
  const std::size_t size = random() % 8 == 0 ? random() % 40 : random() % 9;
  std::string text;
  for (std::size_t i = 0; i < size; ++i) text += static_cast<char>('0' + random() % 43);
  if (!text.empty() && random() % 10 == 0)
    text[random() % text.size()] = odd[random() % odd.size()];
  return text;
}

// Enough nets and entries for several buffers, so that forms are cut by the
// buffer's end at every kind of place.
struct RandomBoard {
  RandomBoard(unsigned seed, const std::string& odd) {
    std::mt19937 random(seed);
    for (int i = 0; i < 3000; ++i) {
      nets.push_back(std::make_unique<circuit>());
      circuit& net = *nets.back();
      net.name = Text(RandomText(random, odd));
      const int pins = static_cast<int>(random() % 20);
      for (int p = 0; p < pins; ++p) {
        auto* node = new pin;
        node->device = Text(RandomText(random, odd));
        node->namepin = Text(RandomText(random, odd));
        net.Items.Add(node);
      }
      netList.Add(&net);
    }
    for (int i = 0; i < 3000; ++i) {
      entries.push_back(std::make_unique<CompName>());
      entries.back()->Comp = Text(RandomText(random, odd));
      entries.back()->Name = Text(RandomText(random, odd));
      entryList.Add(entries.back().get());
    }
  }
  // The entries and the nets as the stream writes their pieces one by one.
  std::string ByStream(bool textMode) const {
    TextOut expected;
    expected.AttachMemory(textMode);
    for (const auto& entry : entries) expected << entry->Comp << " = " << entry->Name << ";\n";
    for (const auto& net : nets) NetByStream(*net, expected);
    return expected.Memory();
  }
  std::string ByBatch(bool textMode, TextBytes bytes) const {
    TextOut os;
    os.AttachMemory(textMode);
    {
      TextBatch out(os);
      AddEntryForms(out, entryList, bytes);
      AddNetForms(out, netList, bytes);
    }
    return os.Memory();
  }

  std::vector<std::unique_ptr<circuit>> nets;
  std::vector<std::unique_ptr<CompName>> entries;
  AList netList;
  AList entryList;
};

// Texts with zero bytes, line feeds and other low bytes, checked as they are
// put.
TEST(TextFormsTest, NetsAndEntriesAsTheStreamWritesTheirPieces) {
  const RandomBoard board(7, std::string("\0\n\t\r\x0B\x80", 6));
  for (const bool textMode : {true, false}) {
    const std::string expected = board.ByStream(textMode);
    const std::string written = board.ByBatch(textMode, TextBytes::kAny);
    ASSERT_GT(written.size(), 3 * kTextOutRoomSize);
    EXPECT_EQ(written, expected) << (textMode ? "text mode" : "binary");

    // One form at a time, through the stream's operators.
    TextOut one;
    one.AttachMemory(textMode);
    for (const auto& entry : board.entries) one << *entry;
    for (const auto& net : board.nets) one << *net;
    EXPECT_EQ(one.Memory(), expected) << (textMode ? "text mode" : "binary");
  }
}

// Clean texts, some with low bytes other than the zero byte and the line
// feed: copied without a look at their bytes, they come out as the checked
// form writes them.
TEST(TextFormsTest, CleanTextsAsTheCheckedFormWritesThem) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    const RandomBoard board(seed, "\t\r\x01\x0B\x7F\x80\xFF");
    for (const bool textMode : {true, false}) {
      const std::string checked = board.ByBatch(textMode, TextBytes::kAny);
      ASSERT_GT(checked.size(), 3 * kTextOutRoomSize);
      EXPECT_EQ(checked, board.ByStream(textMode)) << seed << (textMode ? " text" : " binary");
      EXPECT_EQ(board.ByBatch(textMode, TextBytes::kClean), checked)
          << seed << (textMode ? " text" : " binary");
    }
  }
}

}  // namespace
}  // namespace vardelk
