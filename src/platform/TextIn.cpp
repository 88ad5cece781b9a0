#include "platform/TextIn.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vardelk {

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
constexpr unsigned char kCarriageReturn = 0x0D;
constexpr unsigned char kEndOfText = 0x1A;

// Applies the text-mode rules to a block as read: cuts it at the first 0x1A
// (setting *endOfText) and drops every carriage return. Returns the length
// that is left.
std::size_t CleanBlock(unsigned char* block, std::size_t size, bool* endOfText) {
  const void* stop = std::memchr(block, kEndOfText, size);
  if (stop != nullptr) {
    size = static_cast<std::size_t>(static_cast<const unsigned char*>(stop) - block);
    *endOfText = true;
  }
  unsigned char* const end = block + size;
  unsigned char* cr = static_cast<unsigned char*>(std::memchr(block, kCarriageReturn, size));
  if (cr == nullptr) return size;
  // The runs between carriage returns move down, one move per run.
  unsigned char* out = cr;
  const unsigned char* in = cr + 1;
  while (in < end) {
    const auto* next = static_cast<const unsigned char*>(
        std::memchr(in, kCarriageReturn, static_cast<std::size_t>(end - in)));
    const std::size_t run = static_cast<std::size_t>((next != nullptr ? next : end) - in);
    std::memmove(out, in, run);
    out += run;
    in += run + 1;
  }
  return static_cast<std::size_t>(out - block);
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
  if (buf_ == nullptr) buf_ = new unsigned char[kBlockSize];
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

// One raw block from the source: its size, 0 at its end, -1 on a read error.
long TextIn::ReadBlock() {
  if (fromMemory_) {
    const std::size_t size = std::min(kBlockSize, memory_.size() - memoryPos_);
    std::memcpy(buf_, memory_.data() + memoryPos_, size);
    memoryPos_ += size;
    return static_cast<long>(size);
  }
  return HostRead(file_, buf_, kBlockSize);
}

// Refills the buffer once it is used up; false when no character is left.
// Every read that finds the end, the 0x1A or an error ends the input for good.
bool TextIn::Fill() {
  pos_ = 0;
  end_ = 0;
  while (!ended_) {
    const long got = ReadBlock();
    if (got <= 0) {
      if (got < 0) bad_ = true;
      ended_ = true;
      break;
    }
    end_ = CleanBlock(buf_, static_cast<std::size_t>(got), &ended_);
    if (end_ > 0) return true;
  }
  return false;
}

int TextIn::get() {
  if (pos_ == end_ && !Fill()) {
    eof_ = true;
    return -1;
  }
  return buf_[pos_++];
}

std::size_t TextIn::TakeBlock(const unsigned char** bytes) {
  if (pos_ == end_ && !Fill()) {
    eof_ = true;
    return 0;
  }
  *bytes = buf_ + pos_;
  const std::size_t size = end_ - pos_;
  pos_ = end_;
  return size;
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
