#include "platform/TextOut.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/FatalExit.h"
#include "platform/GuardedFile.h"

namespace vardelk {

namespace {

// Copies text[0, size) to out with every line feed as CR LF, run by run;
// returns the end of what it wrote (at most 2 * size bytes).
unsigned char* WithLineEnds(const unsigned char* text, std::size_t size, unsigned char* out) {
  const unsigned char* const end = text + size;
  while (text < end) {
    const auto* lf = static_cast<const unsigned char*>(
        std::memchr(text, '\n', static_cast<std::size_t>(end - text)));
    const unsigned char* const stop = lf != nullptr ? lf : end;
    const auto run = static_cast<std::size_t>(stop - text);
    std::memcpy(out, text, run);
    out += run;
    text = stop;
    if (lf != nullptr) {
      *out++ = '\r';
      *out++ = '\n';
      ++text;
    }
  }
  return out;
}

}  // namespace

TextOut::TextOut()
    : file_(kNoHandle),
      toMemory_(false),
      textMode_(false),
      failed_(false),
      buf_(nullptr),
      size_(kTextOutBufferSize),
      ownsBuffer_(true),
      used_(0) {}

TextOut::TextOut(unsigned char* buffer) : TextOut() {
  buf_ = buffer;
  size_ = kTextOutRoomSize;
  ownsBuffer_ = false;
}

TextOut::~TextOut() {
  Flush();
  if (ownsBuffer_) delete[] buf_;
}

// A stream attached anew starts empty and unfailed; whatever the old target
// had not yet been given is dropped.
void TextOut::AttachFile(HostHandle file, bool textMode) {
  file_ = file;
  toMemory_ = false;
  textMode_ = textMode;
  failed_ = false;
  memory_.clear();
  used_ = 0;
  writebackEvery_ = 0;
  written_ = 0;
  writtenBack_ = 0;
}

void TextOut::AttachMemory(bool textMode) {
  file_ = kNoHandle;
  toMemory_ = true;
  textMode_ = textMode;
  failed_ = false;
  memory_.clear();
  used_ = 0;
  writebackEvery_ = 0;
}

// Hands the buffer to the file. After a failure nothing more is
// written: the file would have a gap.
void TextOut::Drain() {
  if (used_ == 0) return;
  if (!failed_ && (file_ == kNoHandle || !HostWriteAll(file_, buf_, used_))) failed_ = true;
  written_ += used_;
  used_ = 0;
  if (writebackEvery_ > 0 && !failed_ && written_ - writtenBack_ >= writebackEvery_) {
    HostStartWriteback(file_, writtenBack_, written_ - writtenBack_);
    writtenBack_ = written_;
  }
}

void TextOut::Store(const unsigned char* data, std::size_t size) {
  if (!toMemory_ && buf_ != nullptr && size <= size_ - used_) {
    std::memcpy(buf_ + used_, data, size);
    used_ += size;
    return;
  }
  if (toMemory_) {
    memory_.append(reinterpret_cast<const char*>(data), size);
    return;
  }
  if (buf_ == nullptr) buf_ = new unsigned char[size_];
  while (size > 0) {
    if (used_ == size_) Drain();
    std::size_t part = size_ - used_;
    if (part > size) part = size;
    std::memcpy(buf_ + used_, data, part);
    used_ += part;
    data += part;
    size -= part;
  }
}

void TextOut::Put(unsigned char c) {
  if (textMode_ && c == '\n') {
    static const unsigned char kLineEnd[2] = {'\r', '\n'};
    Store(kLineEnd, 2);
    return;
  }
  Store(&c, 1);
}

void TextOut::Write(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (!textMode_) {
    Store(bytes, size);
    return;
  }
  // A piece goes straight into the buffer when it fits even with every byte
  // doubled.
  if (!toMemory_ && buf_ != nullptr && 2 * size <= size_ - used_) {
    used_ = static_cast<std::size_t>(WithLineEnds(bytes, size, buf_ + used_) - buf_);
    return;
  }
  // Each run up to a line feed goes as one piece, the line feed as CR LF.
  while (size > 0) {
    const void* lf = std::memchr(bytes, '\n', size);
    const std::size_t run =
        lf == nullptr ? size
                      : static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - bytes);
    Store(bytes, run);
    bytes += run;
    size -= run;
    if (size > 0) {
      Put('\n');
      ++bytes;
      --size;
    }
  }
}

// A memory stream lends the start of its buffer each time and appends what
// was put there at once; a file stream lends the buffer from where it stands,
// and hands it on first when the rest is too small.
TextOut::Room TextOut::Reserve(std::size_t size) {
  if (buf_ == nullptr) buf_ = new unsigned char[size_];
  if (toMemory_) return {buf_, buf_ + kTextOutRoomSize};
  if (size > size_ - used_) Drain();
  return {buf_ + used_, buf_ + std::min(size_, used_ + kTextOutRoomSize)};
}

void TextOut::Commit(const unsigned char* end) {
  const auto filled = static_cast<std::size_t>(end - buf_);
  if (toMemory_) {
    memory_.append(reinterpret_cast<const char*>(buf_), filled);
    return;
  }
  used_ = filled;
}

bool TextOut::Flush() {
  if (!toMemory_) Drain();
  return !failed_;
}

TextOut& operator<<(TextOut& os, const char* text) {
  if (text != nullptr) os.Write(text, std::strlen(text));
  return os;
}

TextOut& operator<<(TextOut& os, std::int16_t value) { return os << static_cast<int>(value); }

char* FormatDecimal(std::int32_t value, char* end) {
  char* at = end;
  // The magnitude in unsigned arithmetic, so the most negative value works too.
  std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--at = '-';
  return at;
}

TextOut& operator<<(TextOut& os, int value) {
  static_assert(sizeof(int) == sizeof(std::int32_t), "int is written as 32 bits");
  char digits[kDecimalBytes];
  char* const end = digits + sizeof digits;
  const char* first = FormatDecimal(static_cast<std::int32_t>(value), end);
  os.Write(first, static_cast<std::size_t>(end - first));
  return os;
}

namespace {

void FlushConsole() { Console().Flush(); }

// Standard output, with the fatal exits told to flush it first. The hook is
// withdrawn before the stream goes away at the end of the process. Its buffer
// is static, so that the banner is shown even when the heap has nothing left
// from the start.
unsigned char gConsoleBuffer[kTextOutRoomSize];

struct ConsoleStream {
  TextOut out{gConsoleBuffer};
  ConsoleStream() {
    out.AttachFile(HostStandardOutput(), HostConsoleCrLf());
    SetFatalFlushHook(FlushConsole);
  }
  ~ConsoleStream() { SetFatalFlushHook(nullptr); }
};

// Standard error, attached when first used. Its buffer is static too, of
// the size a stream's buffer must have.
unsigned char gErrorBuffer[kTextOutRoomSize];

struct ErrorStream {
  TextOut out{gErrorBuffer};
  ErrorStream() { out.AttachFile(HostStandardError(), HostConsoleCrLf()); }
};

}  // namespace

TextOut& Console() {
  static ConsoleStream console;
  return console.out;
}

TextOut& ErrorConsole() {
  static ErrorStream error;
  return error.out;
}

void ExitProcess(int status) {
  if (!Console().Flush()) status = kTroubleStatus;
  RemoveGuardedFile();
#if VARDELK_QUICK_EXIT
  // Nothing is left to say or write: the host takes back the memory of the
  // netlists at once, instead of their destructors giving it back block by
  // block. (Debug and sanitizer builds tear everything down, so that leak
  // checkers see every destructor at work.)
  std::_Exit(status);
#else
  std::exit(status);
#endif
}

}  // namespace vardelk
