#include "support/LineScanner.h"

#include <cstring>

#include "support/SixteenBytes.h"

namespace vardelk {

LineScanner::LineScanner(TextIn& in)
    : in_(in), memory_(new unsigned char[kFront + kWindow]), bytes_(memory_.get() + kFront) {
  std::memset(bytes_, 0, kTextPad);
}

// The stream's blocks are cleaned where they are read, at the end of what is
// held. A block that lies kIntoLag bytes further on has what is held moved up
// to it when that starts the window, and is moved down itself otherwise
// (which only a line longer than a block needs), so that the window starts at
// most kIntoLag bytes in.
void LineScanner::Refill() {
  const std::size_t left = size_ - at_;
  if (left > 0 && at_ > 0) std::memmove(bytes_, bytes_ + at_, left);
  at_ = 0;
  size_ = left;
  while (!ended_ && size_ - at_ < kLongestNeed) {
    unsigned char* const to = bytes_ + size_;
    unsigned char* block = nullptr;
    const std::size_t got = in_.TakeBlockInto(to, &block);
    if (got == 0) {
      ended_ = true;
      break;
    }
    if (block != to && at_ == 0) {
      std::memmove(bytes_ + TextIn::kIntoLag, bytes_, size_);
      at_ = TextIn::kIntoLag;
      size_ += TextIn::kIntoLag;
    } else if (block != to) {
      std::memmove(to, block, got);
    }
    const bool feed = std::memchr(bytes_ + size_, '\n', got) != nullptr;
    size_ += got;
    if (feed) break;
  }
  std::memset(bytes_ + size_, 0, kTextPad);
}

// One chunk of a line, as the line input takes it: up to kChunk characters,
// or up to and including a line feed.
LineScanner::Chunk LineScanner::TakeChunk() {
  const std::size_t left = size_ - at_;
  const std::size_t window = left < kChunk ? left : kChunk;
  const unsigned char* const chunk = bytes_ + at_;
  const auto* feed =
      window > 0 ? static_cast<const unsigned char*>(std::memchr(chunk, '\n', window)) : nullptr;
  const std::size_t text = feed != nullptr ? static_cast<std::size_t>(feed - chunk) : window;
  const std::size_t taken = feed != nullptr ? text + 1 : window;
  at_ += taken;
  const auto* zero =
      text > 0 ? static_cast<const unsigned char*>(std::memchr(chunk, 0, text)) : nullptr;
  Chunk made;
  made.taken = taken;
  made.kept = zero != nullptr ? static_cast<std::size_t>(zero - chunk) : text;
  // A chunk that ran out of characters before its end asked the host for more.
  made.pastRead = feed == nullptr && window < kChunk;
  return made;
}

// The chunks of one line lie one after the other, since every chunk but the
// last is whole; a zero byte ends the text of its chunk, and so the line.
LineScanner::Taken LineScanner::NextByChunks() {
  const std::size_t held = size_ - at_;
  if (!ended_ && held < kLongestNeed &&
      (held == 0 || std::memchr(bytes_ + at_, '\n', held) == nullptr)) {
    Refill();
  }
  unsigned char* const start = bytes_ + at_;
  std::size_t size = 0;
  for (bool first = true;; first = false) {
    const Chunk chunk = TakeChunk();
    if (first && chunk.taken == 0) {
      End();
      in_.SetFail();
      return Taken{nullptr, 0};
    }
    size += chunk.kept;
    if (size > kMaxStringLength) {
      End();
      in_.SetOverlong();
      return Taken{nullptr, 0};
    }
    if (chunk.pastRead && in_.bad()) {
      End();
      return Taken{nullptr, 0};
    }
    if (chunk.kept != kChunk) break;
  }
  return Taken{start, static_cast<std::uint16_t>(size)};
}

}  // namespace vardelk
