#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/TextOut.h"
#include "support/TString.h"

namespace vardelk {

class TextRoom;

// A text's bytes and size, read from its string once: for the compiler, a
// byte that a form puts might be any string's, so that it would read the
// string again after each byte put. bytes[size] is the string's zero byte.
struct TextSpan {
  explicit TextSpan(const TString& text) : bytes(text.string), size(text.leng) {}
  const unsigned char* bytes;
  std::size_t size;
};

// Collects the small pieces of a text form straight in a stream's buffer (see
// TextOut::Reserve), with the stream's line ends, so that the stream neither
// copies nor scans them again. The stream gets the same bytes in the same
// order as from writing each piece to it: what is put goes to it at the
// latest when the batch ends. Nothing else is written to the stream while a
// batch on it holds bytes. The pieces go in through a TextRoom.
class TextBatch {
 public:
  explicit TextBatch(TextOut& os)
      : os_(os),
        lineEnd_(Word(os.CrLf() ? "\r\n" : "\n\n")),
        statementEnd_(Word4(os.CrLf() ? ";\r\n" : ";\n\n")),
        lineEndSize_(os.CrLf() ? 2 : 1) {}
  ~TextBatch() { Flush(); }
  TextBatch(const TextBatch&) = delete;
  TextBatch& operator=(const TextBatch&) = delete;

  // A piece of text in which each line feed ends a line.
  // Out of line like the others, which are seldom called: the forms that
  // call them are inlined in their loops.
  [[gnu::noinline]] void AddText(const void* data, std::size_t size);
  template <std::size_t N>
  void AddText(const char (&literal)[N]) {
    AddText(literal, N - 1);
  }
  // Hands what is held to the stream.
  void Flush();

 private:
  friend class TextRoom;
  // Room for at least `size` bytes (at most kTextOutRoomSize).
  [[gnu::noinline]] void Refill(std::size_t size);
  // A text that did not fit the room or may hold a zero byte or a line feed.
  [[gnu::noinline]] void AddUnusual(TextSpan text);

  // Two or four bytes in one word, as they lie in memory.
  static std::uint16_t Word(const char* bytes) {
    std::uint16_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }
  static std::uint32_t Word4(const char* bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }

  TextOut& os_;
  // The line end in one word, and its size: CR LF, or LF and a byte that is
  // to be overwritten.
  const std::uint16_t lineEnd_;
  const std::uint32_t statementEnd_;  // ";" and the line end
  const std::size_t lineEndSize_;
  unsigned char* at_ = nullptr;
  unsigned char* end_ = nullptr;
};

// A batch's room while a form puts its pieces: a form holds it in a variable
// of its own, so that the compiler keeps its ends in registers across the
// byte stores (the line ends, put less often, are read from the batch). The
// batch gets back what was put when the room ends; nothing else goes to the
// batch meanwhile.
class TextRoom {
 public:
  // The most bytes that a line end takes.
  static constexpr std::size_t kLongestLineEnd = 2;
  // The bytes that PutStatementEnd takes, whatever the line end.
  static constexpr std::size_t kStatementEndRoom = 4;
  // The bytes that PutThree takes.
  static constexpr std::size_t kPutThreeRoom = 4;

  explicit TextRoom(TextBatch& batch) : batch_(batch), at_(batch.at_), end_(batch.end_) {}
  ~TextRoom() { batch_.at_ = at_; }
  TextRoom(const TextRoom&) = delete;
  TextRoom& operator=(const TextRoom&) = delete;

  // A literal; one with a line feed goes through the stream, which writes
  // the line end.
  template <std::size_t N>
  void Add(const char (&literal)[N]) {
    constexpr std::size_t size = N - 1;
    // Decided when compiled, for the pieces of the forms.
    if (HasLineFeed(literal, size)) {
      Leave();
      batch_.AddText(literal, size);
      Enter();
      return;
    }
    MakeRoom(size);
    Put(literal);
  }
  void AddLineEnd() {
    MakeRoom(kLongestLineEnd);
    PutLineEnd();
  }
  // A string's zero-terminated text, as its operator<< writes it: up to its
  // first zero byte, each line feed as the stream's line end.
  void Add(TextSpan text) {
    if (text.size <= Left() && Common(CopyMarks(at_, text.bytes, text.size))) {
      at_ += text.size;
      return;
    }
    Leave();
    batch_.AddUnusual(text);
    Enter();
  }
  void Add(const TString& text) { Add(TextSpan(text)); }

  // Pieces put unchecked after one MakeRoom or Fits for a group of them:
  // literals without line feeds, line ends, and texts that hold no zero byte
  // and no line feed.
  void MakeRoom(std::size_t size) {
    if (size <= Left()) return;
    Leave();
    batch_.Refill(size);
    Enter();
  }
  bool Fits(std::size_t size) const { return size <= Left(); }
  // Whether the room has or was given `size` bytes; false, with nothing
  // done, for more than a room holds (kTextOutRoomSize).
  bool Takes(std::size_t size) {
    if (size > kTextOutRoomSize) return false;
    MakeRoom(size);
    return true;
  }
  template <std::size_t N>
  void Put(const char (&literal)[N]) {
    std::memcpy(at_, literal, N - 1);
    at_ += N - 1;
  }
  // Three bytes, in one store of kPutThreeRoom: the fourth is overwritten by
  // what follows, or is past what the room hands back.
  void PutThree(const char (&literal)[4]) {
    std::memcpy(at_, literal, kPutThreeRoom);
    at_ += 3;
  }
  // Takes back the last `size` bytes put, which must have been put in this
  // room since it was last made.
  void TakeBack(std::size_t size) { at_ -= size; }
  // Takes kLongestLineEnd bytes of room, whatever the line end.
  void PutLineEnd() {
    Keep(at_, batch_.lineEnd_);
    at_ += batch_.lineEndSize_;
  }
  // ";" and the line end, in kStatementEndRoom bytes of room.
  void PutStatementEnd() {
    Keep(at_, batch_.statementEnd_);
    at_ += 1 + batch_.lineEndSize_;
  }
  // A text as it is, without a look at its bytes: it must hold no zero byte
  // and no line feed.
  void PutClean(TextSpan text) {
    Copy(at_, text.bytes, text.size);
    at_ += text.size;
  }
  // The same, for a text that is mostly shorter than 4 bytes (a pin's name),
  // with a byte of room after it (see CopyShort).
  void PutCleanShort(TextSpan text) {
    CopyShort(at_, text.bytes, text.size);
    at_ += text.size;
  }

  // Calls write(batch) with the room handed back to the batch meanwhile,
  // for pieces put through another room.
  template <typename Write>
  void Aside(Write write) {
    Leave();
    write(batch_);
    Enter();
  }

  // Copies text[0, size) to `to`. It reads and writes only inside [0, size),
  // a word or two at a time.
  static void Copy(unsigned char* to, const unsigned char* text, std::size_t size) {
    CopyWords<NoMarks>(to, text, size);
  }
  // The same for a string's text, followed by its zero byte: a text of 1 to
  // 3 bytes goes with its zero byte, in two words of two bytes, so that these
  // sizes take one way; to[size] is then written too.
  static void CopyShort(unsigned char* to, const unsigned char* text, std::size_t size) {
    if (size - 1 <= 2) {
      CopyTwo<NoMarks, std::uint16_t, std::uint32_t>(to, text, size + 1);
      return;
    }
    CopyShortWords<NoMarks>(to, text, size);
  }
  // The same, returning the marks of the text: Common(marks) holds when
  // every byte of it is 11 or more, so that it holds neither a zero byte nor
  // a line feed; else what was copied is to be ignored.
  static std::uint64_t CopyMarks(unsigned char* to, const unsigned char* text, std::size_t size) {
    return CopyWords<LowMarks>(to, text, size);
  }
  static bool Common(std::uint64_t marks) { return (marks & 0x8080808080808080ull) == 0; }

 private:
  static constexpr unsigned char kLeastCommon = 11;  // above '\n'

  static constexpr bool HasLineFeed(const char* text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      if (text[i] == '\n') return true;
    }
    return false;
  }
  template <typename Word>
  static Word Load(const unsigned char* from) {
    Word word;
    std::memcpy(&word, from, sizeof word);
    return word;
  }
  template <typename Word>
  static void Keep(unsigned char* to, Word word) {
    std::memcpy(to, &word, sizeof word);
  }
  // The marks of a word: the high bit of some byte is set exactly when some
  // byte of the word is below kLeastCommon (the test holds for bounds up to
  // 128); the other bits mean nothing.
  struct LowMarks {
    template <typename Word>
    static Word Of(Word word) {
      constexpr Word kBound = static_cast<Word>(0x0101010101010101ull * kLeastCommon);
      return static_cast<Word>((word - kBound) & ~word);
    }
  };
  // No marks, for a copy alone.
  struct NoMarks {
    template <typename Word>
    static Word Of(Word) {
      return 0;
    }
  };
  // The copy of CopyMarks, with the marks that Mark::Of gives. The common
  // sizes first, each range in one unsigned comparison.
  template <typename Mark>
  static std::uint64_t CopyWords(unsigned char* to, const unsigned char* text, std::size_t size) {
    if (size - 4 <= 4) return CopyTwo<Mark, std::uint32_t, std::uint64_t>(to, text, size);
    return CopyShortWords<Mark>(to, text, size);
  }
  // The same, trying the sizes below 4 first.
  template <typename Mark>
  static std::uint64_t CopyShortWords(unsigned char* to, const unsigned char* text,
                                      std::size_t size) {
    if (size - 2 <= 1) return CopyTwo<Mark, std::uint16_t, std::uint32_t>(to, text, size);
    if (size == 1) {
      *to = *text;
      return Mark::Of(*text);
    }
    if (size == 0) return 0;
    if (size - 4 <= 4) return CopyTwo<Mark, std::uint32_t, std::uint64_t>(to, text, size);
    return CopyLong<Mark>(to, text, size);
  }
  // Sizes from sizeof(Word) to 2 * sizeof(Word): a first and a last word that
  // overlap unless the size is 2 * sizeof(Word), marked together as one word
  // of twice the size.
  template <typename Mark, typename Word, typename Pair>
  static std::uint64_t CopyTwo(unsigned char* to, const unsigned char* text, std::size_t size) {
    static_assert(sizeof(Pair) == 2 * sizeof(Word), "a pair is two words");
    const auto first = Load<Word>(text);
    const auto last = Load<Word>(text + size - sizeof(Word));
    Keep(to, first);
    Keep(to + size - sizeof(Word), last);
    return Mark::Of(static_cast<Pair>(first | static_cast<Pair>(last) << (8 * sizeof(Word))));
  }
  // More than 8 bytes: words of 8, the last one ending the text.
  template <typename Mark>
  static std::uint64_t CopyLong(unsigned char* to, const unsigned char* text, std::size_t size) {
    std::uint64_t marks = 0;
    std::size_t i = 0;
    for (; i + 8 < size; i += 8) {
      const auto word = Load<std::uint64_t>(text + i);
      Keep(to + i, word);
      marks |= Mark::Of(word);
    }
    const auto last = Load<std::uint64_t>(text + size - 8);
    Keep(to + size - 8, last);
    return marks | Mark::Of(last);
  }

  std::size_t Left() const { return static_cast<std::size_t>(end_ - at_); }
  void Leave() { batch_.at_ = at_; }
  void Enter() {
    at_ = batch_.at_;
    end_ = batch_.end_;
  }

  TextBatch& batch_;
  unsigned char* at_;
  unsigned char* end_;
};

}  // namespace vardelk
