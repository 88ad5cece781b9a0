#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/HostFile.h"

namespace vardelk {

// The most a stream lends at once (see TextOut::Reserve), and the size of a
// buffer given to a stream.
constexpr std::size_t kTextOutRoomSize = 64 * 1024;
// The buffer a stream takes for itself: a file is handed its text in pieces
// of this size, which costs the host less than four times as many.
constexpr std::size_t kTextOutBufferSize = 4 * kTextOutRoomSize;

// A buffered output stream to a host file or to memory. In text mode
// every line feed is written as CR LF, so a file has the same bytes on every
// host. Any failed write is remembered: once failed, a stream stays failed.
class TextOut {
 public:
  TextOut();
  // A stream whose buffer is the given one, of kTextOutRoomSize bytes, which
  // must outlive it: it never needs the heap for its buffer.
  explicit TextOut(unsigned char* buffer);
  ~TextOut();
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  // Writes to an open file (not closed by this stream).
  void AttachFile(HostHandle file, bool textMode);
  // For a file that will be synced when complete: after each `bytes` handed
  // to it, the host is asked to start writing them to the device (see
  // HostStartWriteback), while the rest is still being made.
  void StartWritebackEvery(std::size_t bytes) { writebackEvery_ = bytes; }
  // Collects the output in memory (see Memory()).
  void AttachMemory(bool textMode);

  void Put(unsigned char c);
  void Write(const void* data, std::size_t size);

  // The stream's buffer filled in place, for writers of many small pieces.
  // Reserve(size) gives a room of at least `size` bytes (size at most
  // kTextOutRoomSize) and of no more than kTextOutRoomSize, that ends at
  // room.end; Commit(end) hands on what was put there, up to `end`. These
  // bytes go to the target as they are, with no line-end translation: a
  // writer that fills the room ends its lines itself, with CR LF when CrLf().
  // Nothing else is written to the stream between a Reserve and its Commit.
  struct Room {
    unsigned char* at;
    unsigned char* end;
  };
  Room Reserve(std::size_t size);
  void Commit(const unsigned char* end);
  // Whether a line feed is written as CR LF (text mode).
  bool CrLf() const { return textMode_; }

  // Writes everything buffered; false when any write so far has failed.
  bool Flush();
  bool failed() const { return failed_; }
  const std::string& Memory() const { return memory_; }

 private:
  void Drain();
  void Store(const unsigned char* data, std::size_t size);

  HostHandle file_;
  bool toMemory_;
  bool textMode_;
  bool failed_;
  std::string memory_;
  unsigned char* buf_;
  std::size_t size_;  // of buf_
  bool ownsBuffer_;
  std::size_t used_;
  std::size_t writebackEvery_ = 0;  // 0: never
  std::uint64_t written_ = 0;       // handed to the file so far
  std::uint64_t writtenBack_ = 0;   // of them, asked to be written back
};

// The signed decimal form of value, written backwards so that it ends just
// before `end`, in the kDecimalBytes bytes before it; returns its first
// character. The one decimal rule of the console and of the conversions.
constexpr std::size_t kDecimalBytes = 11;  // "-2147483648"
char* FormatDecimal(std::int32_t value, char* end);

TextOut& operator<<(TextOut& os, const char* text);
TextOut& operator<<(TextOut& os, std::int16_t value);
TextOut& operator<<(TextOut& os, int value);

// Standard output, with the host's line ends: a bare line feed on POSIX, CR LF
// on Windows. Flushed by the fatal exits and by ExitProcess.
TextOut& Console();
// Standard error, with the console's line ends: for warnings, each written
// through with Flush as soon as it is complete.
TextOut& ErrorConsole();

// Flushes the console and ends the process with `status`, or with status 2
// when standard output could not take what was written.
[[noreturn]] void ExitProcess(int status);

}  // namespace vardelk
