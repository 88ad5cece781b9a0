#include "support/TextIn.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "support/SixteenBytes.h"

namespace vardelk {

namespace {

constexpr std::size_t kBlockSize = TextIn::kBlockSize;
constexpr unsigned char kCarriageReturn = 0x0D;
constexpr unsigned char kEndOfText = 0x1A;
// A block is read kBlockAt bytes into the buffer and what is kept of it is
// put down in place from kFront on, so at least kLag bytes behind the bytes
// still to be read; the kFront bytes before it leave room for a pointer that
// runs up to 16 bytes lower, and kTail bytes past a block's end may be read
// and written.
constexpr std::size_t kFront = 16;
constexpr std::size_t kLag = 32;
constexpr std::size_t kBlockAt = kFront + kLag;
constexpr std::size_t kTail = 64;
constexpr std::size_t kBufferSize = kBlockAt + kBlockSize + kTail;
static_assert(TextIn::kIntoLag == kLag && TextIn::kIntoFront == kFront,
              "a block taken into memory");
static_assert(TextIn::kIntoRoom == kLag + kBlockSize + kTail, "a block taken into memory");

// The position of the lowest bit of `bits` (not zero).
std::size_t Lowest(std::uint64_t bits) { return static_cast<std::uint32_t>(__builtin_ctzll(bits)); }

// Puts the 16 bytes at `in` other than the carriage returns in `returns` at
// `out`; returns the end of what was put. The 16 bytes after each carriage
// return are put down over it, the next one's after them. The first kSlots
// of these stores are made in any case, without a branch: where the 16 bytes
// hold fewer carriage returns, they go where the next 16 bytes will be put.
// With out at least 16 bytes behind in, no store reaches a byte not yet
// loaded: one that closes up a carriage return ends at or before it, one
// made in any case ends before the next 16 bytes.
template <int kSlots>
unsigned char* PutWithoutReturns(unsigned char* out, const unsigned char* in, SixteenBytes bytes,
                                 std::uint64_t returns) {
  bytes.Put(out);
  std::uint64_t marked = returns | (((std::uint64_t{1} << kSlots) - 1) << 16);
  // After the first kSlots, the bytes after a carriage return at `at` go to
  // low + at.
  unsigned char* low = out - kSlots;
  for (int k = 0; k < kSlots; ++k, marked &= marked - 1) {
    const std::size_t at = Lowest(marked);
    SixteenBytes(in + at + 1).Put(out + (at - k));
    low += at >> 4;
  }
  for (marked &= 0xFFFF; marked != 0; marked &= marked - 1) {
    const std::size_t at = Lowest(marked);
    SixteenBytes(in + at + 1).Put(low + at);
    --low;
  }
  return low + 16;
}

// Moves [in, stop) down to `out`, 16 bytes at a time, leaving out every
// carriage return; returns the end of what was kept.
template <int kSlots>
unsigned char* PutStretch(unsigned char* out, const unsigned char* in, const unsigned char* stop) {
  for (; in < stop; in += SixteenBytes::kCount) {
    const SixteenBytes bytes(in);
    out = PutWithoutReturns<kSlots>(out, in, bytes, bytes.Of(kCarriageReturn));
  }
  return out;
}

// A block is taken in stretches of this many bytes, each with the stores
// made for two carriage returns in 16 bytes where the stretch before held
// more than one in 12 bytes, for one where it held fewer.
constexpr std::size_t kStretch = 1024;

// Moves [in, end) down to `out` (out + 16 <= in), leaving out every carriage
// return; returns the end of what was kept. Sixteen bytes are taken at a
// time; the last ones run past `end`, over bytes set to zero there. Kept out
// of line, so that it leaves the code around a read as it is.
__attribute__((noinline)) unsigned char* DropCarriageReturns(unsigned char* out,
                                                             const unsigned char* in,
                                                             unsigned char* end) {
  // The last loads read up to 31 bytes past the end, of which only the first
  // 16 decide anything; all are set, so that no byte read is undefined.
  std::memset(end, 0, 2 * SixteenBytes::kCount);
  bool dense = true;
  while (in < end) {
    const auto left = static_cast<std::size_t>(end - in);
    const std::size_t span = left < kStretch ? (left + 15) & ~std::size_t{15} : kStretch;
    const auto lag = static_cast<std::size_t>(in - out);
    out = dense ? PutStretch<2>(out, in, in + span) : PutStretch<1>(out, in, in + span);
    in += span;
    dense = (static_cast<std::size_t>(in - out) - lag) * 12 > span;
  }
  return out - (in - end);
}

// Applies the text-mode rules to a block as read, `size` bytes at
// buffer + kBlockAt: cuts it at the first 0x1A (setting *endOfText) and drops
// every carriage return. Sets *begin to where what is left begins in the
// buffer and returns where it ends.
std::size_t CleanBlock(unsigned char* buffer, std::size_t size, bool* endOfText,
                       std::size_t* begin) {
  unsigned char* const block = buffer + kBlockAt;
  const void* stop = std::memchr(block, kEndOfText, size);
  if (stop != nullptr) {
    size = static_cast<std::size_t>(static_cast<const unsigned char*>(stop) - block);
    *endOfText = true;
  }
  const auto* cr = static_cast<const unsigned char*>(std::memchr(block, kCarriageReturn, size));
  *begin = cr == nullptr ? kBlockAt : kFront;
  if (cr == nullptr) return kBlockAt + size;
  const auto before = static_cast<std::size_t>(cr - block);
  unsigned char* const kept = buffer + kFront;
  std::memmove(kept, block, before);
  return static_cast<std::size_t>(DropCarriageReturns(kept + before, cr, block + size) - buffer);
}

}  // namespace

TextIn::TextIn()
    : file_(kNoHandle),
      memoryPos_(0),
      fromMemory_(false),
      buf_(nullptr),
      pos_(0),
      end_(0),
      ended_(true),
      eof_(false),
      bad_(false),
      fail_(false),
      overlong_(false) {}

TextIn::~TextIn() {
  Close();
  delete[] buf_;
}

void TextIn::Close() {
  if (file_ != kNoHandle) HostClose(file_);
  file_ = kNoHandle;
  memory_.clear();
  memoryPos_ = 0;
  fromMemory_ = false;
  pos_ = 0;
  end_ = 0;
  ended_ = true;
}

void TextIn::Start() {
  pos_ = 0;
  end_ = 0;
  ended_ = false;
  eof_ = false;
  bad_ = false;
  fail_ = false;
  overlong_ = false;
}

bool TextIn::Open(const char* path) {
  Close();
  Start();
  file_ = HostOpenForReading(path);
  if (file_ == kNoHandle) {
    ended_ = true;
    return false;
  }
  return true;
}

void TextIn::OpenMemory(std::string bytes) {
  Close();
  Start();
  memory_ = std::move(bytes);
  fromMemory_ = true;
}

// One raw block from the source, put at `at`: its size, 0 at its end, -1 on
// a read error.
long TextIn::ReadBlock(unsigned char* at) {
  if (fromMemory_) {
    const std::size_t size = std::min(kBlockSize, memory_.size() - memoryPos_);
    std::memcpy(at, memory_.data() + memoryPos_, size);
    memoryPos_ += size;
    return static_cast<long>(size);
  }
  return HostRead(file_, at, kBlockSize);
}

// Reads blocks into buffer + kBlockAt until one keeps a character; sets *begin
// to where they begin in the buffer and returns where they end, 0 when no
// character is left. Every read that finds the end, the 0x1A or an error
// ends the input for good.
std::size_t TextIn::CleanBlockAt(unsigned char* buffer, std::size_t* begin) {
  while (!ended_) {
    const long got = ReadBlock(buffer + kBlockAt);
    if (got <= 0) {
      if (got < 0) bad_ = true;
      ended_ = true;
      break;
    }
    const std::size_t end = CleanBlock(buffer, static_cast<std::size_t>(got), &ended_, begin);
    if (end > *begin) return end;
  }
  *begin = 0;
  return 0;
}

// Refills the buffer once it is used up; false when no character is left.
bool TextIn::Fill() {
  // Zeroed once, so that the bytes read past a block's end are never
  // undefined.
  if (buf_ == nullptr) buf_ = new unsigned char[kBufferSize]();
  end_ = CleanBlockAt(buf_, &pos_);
  return end_ > pos_;
}

int TextIn::get() {
  if (pos_ == end_ && !Fill()) {
    eof_ = true;
    return -1;
  }
  return buf_[pos_++];
}

std::size_t TextIn::TakeBlockInto(unsigned char* to, unsigned char** start) {
  *start = to;
  if (pos_ != end_) {
    const std::size_t size = end_ - pos_;
    std::memcpy(to, buf_ + pos_, size);
    pos_ = end_;
    return size;
  }
  // The buffer's layout, kFront bytes before `to`.
  unsigned char* const buffer = to - kFront;
  std::size_t begin = 0;
  const std::size_t end = CleanBlockAt(buffer, &begin);
  if (end == 0) {
    eof_ = true;
    return 0;
  }
  *start = buffer + begin;
  return end - begin;
}

std::size_t TextIn::ReadUntil(unsigned char* dst, std::size_t max, unsigned char stop,
                              bool* stopped) {
  *stopped = false;
  std::size_t taken = 0;
  while (taken < max) {
    if (pos_ == end_ && !Fill()) {
      eof_ = true;
      break;
    }
    const unsigned char* from = buf_ + pos_;
    const std::size_t span = std::min(end_ - pos_, max - taken);
    const void* hit = std::memchr(from, stop, span);
    if (hit != nullptr) {
      const std::size_t before =
          static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - from);
      std::memcpy(dst + taken, from, before);
      pos_ += before + 1;
      *stopped = true;
      return taken + before + 1;
    }
    std::memcpy(dst + taken, from, span);
    pos_ += span;
    taken += span;
  }
  return taken;
}

}  // namespace vardelk
