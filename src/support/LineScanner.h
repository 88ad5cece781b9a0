#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/TextIn.h"
#include "support/Limits.h"

namespace vardelk {

// The lines of a text stream, handed out in place from a window of the
// scanner's own: the same lines, in the same order and with the same end, as
// reading `in` with TString's operator>> until it fails. A line is read in
// chunks of at most 255 characters, and a zero byte ends the text taken from
// its chunk (the rest of the chunk is dropped, and the line ends there); a
// line longer than kMaxStringLength characters marks the stream overlong and
// ends the lines; after a failed read of the host, a line that would need
// characters past those read is not handed out. The window holds the longest
// line and a block of the stream, whatever the size of the file.
class LineScanner {
 public:
  explicit LineScanner(TextIn& in);

  // The next line, writable until the next call, without its line feed;
  // false when there is none (the stream's state then tells why, as after
  // operator>>).
  bool Next(unsigned char** line, std::uint16_t* length);

  // The most a line's first chunk can hold.
  static constexpr std::size_t kChunk = 255;
  // For a reader that looks for the end of the next line itself: points *text
  // at the characters held from the start of the next line, up to the end of
  // its first chunk, and returns how many they are (0 once the lines have
  // ended, and whenever the scanner must read on to know more). When a line
  // feed is among them and no zero byte comes before it, the line is exactly
  // the characters before it, and Skip takes it with its line feed; for any
  // other line, Next must be used.
  std::size_t Ahead(const unsigned char** text) const {
    *text = bytes_ + at_;
    return HeldAhead();
  }
  // The same, the characters writable: a reader may prepare the line where
  // it stands before it Skips it.
  std::size_t Ahead(unsigned char** text) {
    *text = bytes_ + at_;
    return HeldAhead();
  }
  void Skip(std::size_t count) { at_ += count; }

 private:
  // What a line may need ahead of its start: past this, it is overlong.
  static constexpr std::size_t kLongestNeed = kMaxStringLength + 2 * kChunk;
  // The window: the characters held start at most kIntoLag bytes in, and a
  // block is taken in while fewer than kLongestNeed are held.
  static constexpr std::size_t kFront = TextIn::kIntoFront;
  static constexpr std::size_t kWindow = TextIn::kIntoLag + kLongestNeed + TextIn::kIntoRoom;

  std::size_t HeldAhead() const {
    const std::size_t held = size_ - at_;
    return held < kChunk ? held : kChunk;
  }
  // Ends the lines: nothing more is held.
  void End() {
    done_ = true;
    size_ = at_;
  }
  // Moves what is left to the front and reads until a line feed is there,
  // kLongestNeed characters are, or the stream has ended.
  void Refill();

  TextIn& in_;
  std::unique_ptr<unsigned char[]> memory_;  // not cleared: only what is read is touched
  unsigned char* bytes_;                     // the window, kFront bytes into memory_
  std::size_t at_ = 0;                       // the start of the next line
  std::size_t size_ = 0;                     // the characters held
  bool ended_ = false;                       // the stream has none left
  bool done_ = false;
};

}  // namespace vardelk
