#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "support/Limits.h"
#include "support/SixteenBytes.h"
#include "support/TextIn.h"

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
  bool Next(unsigned char** line, std::uint16_t* length) {
    if (done_) return false;
    const Taken taken = NextByChunks();
    *line = taken.line;
    *length = taken.length;
    return taken.line != nullptr;
  }

  // For a reader that finds where a line ends in its own pass over it: the
  // characters held from the start of the next line, then the pad, so that
  // a zero byte ends them. When a line feed stands among the first kChunk of
  // them with no zero byte before it, the line is exactly the characters
  // before it, as Next would hand it out, and Take takes it with its line
  // feed; any other line is Next's.
  unsigned char* Ahead() const { return bytes_ + at_; }
  void Take(std::size_t count) { at_ += count; }

  // The most a line's first chunk can hold.
  static constexpr std::size_t kChunk = 255;
  // A line handed out is followed by its line feed or by a zero byte, and
  // has a pad (kTextPad bytes past its end): the lines after it, or zero
  // bytes where the characters held end. So a reader may look at a line
  // sixteen bytes at a time up to its end, with no case for its last bytes.
  // It may write the pad too, as long as each byte keeps its meaning to the
  // lines after it (upper-casing them, say, which every line is given).

 private:
  // What a line may need ahead of its start: past this, it is overlong.
  static constexpr std::size_t kLongestNeed = kMaxStringLength + 2 * kChunk;
  // The window: the characters held start at most kIntoLag bytes in, and a
  // block is taken in while fewer than kLongestNeed are held.
  static constexpr std::size_t kFront = TextIn::kIntoFront;
  static constexpr std::size_t kWindow = TextIn::kIntoLag + kLongestNeed + TextIn::kIntoRoom;
  static_assert(kTextPad <= TextIn::kIntoRoom - TextIn::kIntoLag - TextIn::kBlockSize,
                "the pad lies within the room of a block's read");

  // What TakeChunk took of the characters held: `taken` of them, the line
  // feed included, of which the first `kept` belong to the line.
  struct Chunk {
    std::size_t taken;
    std::size_t kept;
    bool pastRead;  // it ran out of characters held before its end
  };
  Chunk TakeChunk();
  // A line taken, or a null line for none.
  struct Taken {
    unsigned char* line;
    std::uint16_t length;
  };
  // Any line, chunk by chunk; kept out of line, for the lines it is for.
  [[gnu::noinline]] Taken NextByChunks();
  // Ends the lines: nothing more is held.
  void End() {
    done_ = true;
    size_ = at_;
    std::memset(bytes_ + size_, 0, kTextPad);
  }
  // Moves what is left to the front and reads until a line feed is there,
  // kLongestNeed characters are, or the stream has ended; the pad follows.
  void Refill();

  TextIn& in_;
  std::unique_ptr<unsigned char[]> memory_;  // not cleared: only what is read is touched
  unsigned char* bytes_;                     // the window, kFront bytes into memory_
  std::size_t at_ = 0;                       // the start of the next line
  std::size_t size_ = 0;                     // the characters held, then kTextPad zero bytes
  bool ended_ = false;                       // the stream has none left
  bool done_ = false;
};

}  // namespace vardelk
