#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/TextOut.h"
#include "support/TString.h"

namespace vardelk {

class TextRoom;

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
        lineEndLater_(Word(os.CrLf() ? "\r " : "  ")),
        statementEnd_(Word4(os.CrLf() ? ";\r\n" : ";\n\n")),
        statementEndLater_(Word4(os.CrLf() ? ";\r " : ";  ")),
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
  [[gnu::noinline]] void AddUnusual(const TString& text);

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
  const std::uint16_t lineEndLater_;       // the same with a space for the LF
  const std::uint32_t statementEnd_;       // ";" and the line end
  const std::uint32_t statementEndLater_;  // the same with a space for the LF
  const std::size_t lineEndSize_;
  unsigned char* at_ = nullptr;
  unsigned char* end_ = nullptr;
};

// A batch's room while a form puts its pieces: a form holds it in a variable
// of its own, so that the compiler keeps its ends in registers across the
// byte stores. The batch gets back what was put when the room ends; nothing
// else goes to the batch meanwhile.
class TextRoom {
 public:
  explicit TextRoom(TextBatch& batch)
      : batch_(batch),
        at_(batch.at_),
        end_(batch.end_),
        lineEnd_(batch.lineEnd_),
        lineEndLater_(batch.lineEndLater_),
        statementEnd_(batch.statementEnd_),
        statementEndLater_(batch.statementEndLater_),
        lineEndSize_(batch.lineEndSize_) {}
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
    MakeRoom(2);
    PutLineEnd();
  }
  // A string's zero-terminated text, as its operator<< writes it: up to its
  // first zero byte.
  void Add(const TString& text) {
    const std::size_t size = text.leng;
    if (size <= Left() && Common(CopyMarks(at_, text.string, size))) {
      at_ += size;
      return;
    }
    Leave();
    batch_.AddUnusual(text);
    Enter();
  }

  // Pieces put unchecked after one MakeRoom or Fits for a group of them:
  // literals without line feeds, line ends, and bytes put at the place taken
  // with Mark and given back with Seek.
  void MakeRoom(std::size_t size) {
    if (size <= Left()) return;
    Leave();
    batch_.Refill(size);
    Enter();
  }
  bool Fits(std::size_t size) const { return size <= Left(); }
  template <std::size_t N>
  void Put(const char (&literal)[N]) {
    std::memcpy(at_, literal, N - 1);
    at_ += N - 1;
  }
  // Takes two bytes of room, whatever the line end.
  void PutLineEnd() {
    Keep(at_, lineEnd_);
    at_ += lineEndSize_;
  }
  // The same with a space in place of the line feed, for bytes that are
  // checked before the line feed is put at the place returned.
  unsigned char* PutLineEndLater() {
    Keep(at_, lineEndLater_);
    at_ += lineEndSize_;
    return at_ - 1;
  }
  static void PutLineFeed(unsigned char* at) { *at = '\n'; }
  // ";" and the line end, in four bytes of room.
  void PutStatementEnd() {
    Keep(at_, statementEnd_);
    at_ += 1 + lineEndSize_;
  }
  // The same with a space in place of the line feed (see PutLineEndLater).
  unsigned char* PutStatementEndLater() {
    Keep(at_, statementEndLater_);
    at_ += 1 + lineEndSize_;
    return at_ - 1;
  }
  unsigned char* Mark() const { return at_; }
  void Seek(unsigned char* at) { at_ = at; }
  // Calls write(batch) with the room handed back to the batch meanwhile,
  // for pieces put through another room.
  template <typename Write>
  void Aside(Write write) {
    Leave();
    write(batch_);
    Enter();
  }

  // Copies text[0, size) to `to` and returns its marks: Common(marks) holds
  // when every byte of it is 11 or more, so that it holds neither a zero byte
  // nor a line feed; else what was copied is to be ignored. The marks of
  // several texts may be or-ed and tested once. It reads and writes only
  // inside [0, size), a word or two at a time.
  static std::uint64_t CopyMarks(unsigned char* to, const unsigned char* text, std::size_t size) {
    // The common sizes first, each range in one unsigned comparison.
    if (size - 4 <= 4) return CopyTwo<std::uint32_t, std::uint64_t>(to, text, size);
    return CopyShortMarks(to, text, size);
  }
  // The same, trying the sizes below 4 first (pin names).
  static std::uint64_t CopyShortMarks(unsigned char* to, const unsigned char* text,
                                      std::size_t size) {
    if (size - 2 <= 1) return CopyTwo<std::uint16_t, std::uint32_t>(to, text, size);
    if (size == 1) {
      *to = *text;
      return LowMarks(*text);
    }
    if (size == 0) return 0;
    if (size - 4 <= 4) return CopyTwo<std::uint32_t, std::uint64_t>(to, text, size);
    return CopyLong(to, text, size);
  }
  static bool Common(std::uint64_t marks) { return (marks & 0x8080808080808080ull) == 0; }

  // Quick copies, for forms whose bytes are checked once they are all put
  // (see AllCommon): a text of up to kQuickText bytes goes with the zero byte
  // that ends every string, in two loads and two stores of a word that fits
  // it, so it reads only its own bytes but writes up to kQuickText + 1 bytes.
  // The copies return false, with anything written up to kQuickText + 1 bytes
  // at `to`, for a longer text.
  static constexpr std::size_t kQuickText = 31;
  // Trying the sizes 3 to 7 first (reference designators).
  static bool CopyQuick(unsigned char* to, const unsigned char* text, std::size_t size) {
    if (size - 3 <= 4) {
      CopyPair<std::uint32_t>(to, text, size + 1);
      return true;
    }
    return CopyQuickOther(to, text, size);
  }
  // Trying the sizes 7 to 15 first (net names).
  static bool CopyQuickLong(unsigned char* to, const unsigned char* text, std::size_t size) {
    if (size - 7 <= 8) {
      CopyPair<std::uint64_t>(to, text, size + 1);
      return true;
    }
    return CopyQuick(to, text, size);
  }
  // Trying the sizes 1 to 3 first (pin names).
  static bool CopyQuickShort(unsigned char* to, const unsigned char* text, std::size_t size) {
    if (size - 1 <= 2) {
      CopyPair<std::uint16_t>(to, text, size + 1);
      return true;
    }
    return CopyQuickOther(to, text, size);
  }
  // Whether every byte of [from, to) is 11 or more.
  [[gnu::always_inline]] static bool AllCommon(const unsigned char* from, const unsigned char* to) {
    const auto size = static_cast<std::size_t>(to - from);
#if defined(__SSE2__)
    if (size >= 16) return AllCommonWide(from, to);
#endif
    return Common(Marks(from, size));
  }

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
  // The high bit of some byte is set exactly when some byte of the word is
  // below kLeastCommon (the test holds for bounds up to 128); the other bits
  // mean nothing.
  template <typename Word>
  static Word LowMarks(Word word) {
    constexpr Word kBound = static_cast<Word>(0x0101010101010101ull * kLeastCommon);
    return static_cast<Word>((word - kBound) & ~word);
  }
  // Sizes from sizeof(Word) to 2 * sizeof(Word): a first and a last word that
  // overlap unless the size is 2 * sizeof(Word), marked together as one word
  // of twice the size.
  template <typename Word, typename Pair>
  static std::uint64_t CopyTwo(unsigned char* to, const unsigned char* text, std::size_t size) {
    static_assert(sizeof(Pair) == 2 * sizeof(Word), "a pair is two words");
    const auto first = Load<Word>(text);
    const auto last = Load<Word>(text + size - sizeof(Word));
    Keep(to, first);
    Keep(to + size - sizeof(Word), last);
    return LowMarks(static_cast<Pair>(first | static_cast<Pair>(last) << (8 * sizeof(Word))));
  }
  // Sizes from sizeof(Word) to 2 * sizeof(Word) in a first and a last word.
  template <typename Word>
  static void CopyPair(unsigned char* to, const unsigned char* from, std::size_t size) {
    const auto first = Load<Word>(from);
    const auto last = Load<Word>(from + size - sizeof(Word));
    Keep(to, first);
    Keep(to + size - sizeof(Word), last);
  }
  [[gnu::noinline]] static bool CopyQuickOther(unsigned char* to, const unsigned char* text,
                                               std::size_t size) {
    const std::size_t copied = size + 1;  // with the zero byte
    if (copied - 2 <= 2) {
      CopyPair<std::uint16_t>(to, text, copied);
    } else if (copied - 4 <= 4) {
      CopyPair<std::uint32_t>(to, text, copied);
    } else if (copied - 8 <= 8) {
      CopyPair<std::uint64_t>(to, text, copied);
    } else if (copied - 16 <= 16) {
      CopyPair<std::uint64_t>(to, text, 16);
      CopyPair<std::uint64_t>(to + copied - 16, text + copied - 16, 16);
    } else {
      return size == 0;
    }
    return true;
  }
  // The marks of from[0, size) (see CopyMarks), in words that overlap.
  static std::uint64_t Marks(const unsigned char* from, std::size_t size) {
    if (size >= 8) {
      std::uint64_t marks = LowMarks(Load<std::uint64_t>(from + size - 8));
      for (std::size_t i = 0; i + 8 < size; i += 8)
        marks |= LowMarks(Load<std::uint64_t>(from + i));
      return marks;
    }
    if (size >= 4) {
      return LowMarks(Load<std::uint32_t>(from)) | LowMarks(Load<std::uint32_t>(from + size - 4));
    }
    std::uint64_t marks = 0;
    for (std::size_t i = 0; i < size; ++i) marks |= LowMarks(from[i]);
    return marks;
  }
#if defined(__SSE2__)
  static __m128i Load16(const unsigned char* from) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  }
  // At least 16 bytes: the least byte of them all, compared once. Whole
  // steps of 64 bytes, and the last 1 to 64 bytes in four loads that may
  // overlap, each at most 16 bytes after the one before, the last one ending
  // at `to`.
  static bool AllCommonWide(const unsigned char* from, const unsigned char* to) {
    __m128i least = Load16(to - 16);
    const unsigned char* at = from;
    for (; to - at > 64; at += 64) {
      const __m128i low = _mm_min_epu8(Load16(at), Load16(at + 16));
      const __m128i high = _mm_min_epu8(Load16(at + 32), Load16(at + 48));
      least = _mm_min_epu8(least, _mm_min_epu8(low, high));
    }
    // At least 16 bytes from `from` to `last`: `at` is `from` or 64 bytes on.
    const std::ptrdiff_t last = (to - at) - 16;
    const __m128i first = _mm_min_epu8(Load16(at + std::min<std::ptrdiff_t>(0, last)),
                                       Load16(at + std::min<std::ptrdiff_t>(16, last)));
    least =
        _mm_min_epu8(least, _mm_min_epu8(first, Load16(at + std::min<std::ptrdiff_t>(32, last))));
    const __m128i bound = _mm_set1_epi8(static_cast<char>(kLeastCommon));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(least, bound), least)) == 0xFFFF;
  }
#endif
  static std::uint64_t CopyLong(unsigned char* to, const unsigned char* text, std::size_t size) {
    std::uint64_t marks = 0;
    std::size_t i = 0;
    for (; i + 8 < size; i += 8) {
      const auto word = Load<std::uint64_t>(text + i);
      Keep(to + i, word);
      marks |= LowMarks(word);
    }
    const auto last = Load<std::uint64_t>(text + size - 8);
    Keep(to + size - 8, last);
    return marks | LowMarks(last);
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
  const std::uint16_t lineEnd_;
  const std::uint16_t lineEndLater_;
  const std::uint32_t statementEnd_;
  const std::uint32_t statementEndLater_;
  const std::size_t lineEndSize_;
};

}  // namespace vardelk
