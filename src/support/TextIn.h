#pragma once

#include <cstddef>
#include <string>

#include "platform/HostFile.h"

namespace vardelk {

// A text-mode input stream over binary reads, so the bytes are the same on
// every host: every carriage return (0x0D) is dropped and the first 0x1A ends
// the input. Reads a file by name or a block of memory.
class TextIn {
 public:
  TextIn();
  ~TextIn();
  TextIn(const TextIn&) = delete;
  TextIn& operator=(const TextIn&) = delete;

  // Opens a file for reading (name in UTF-8); false when it cannot be opened.
  bool Open(const char* path);
  // Reads the given bytes as if they were a file.
  void OpenMemory(std::string bytes);
  void Close();

  // The next character, 0 to 255, or -1 when none is left; only that read
  // sets the end-of-file state.
  int get();

  // Takes characters up to `max` of them or up to and including `stop`,
  // copying those before `stop` to dst. Returns how many characters were taken
  // from the stream (the stop character included) and sets *stopped when the
  // stop character ended the run. Sets the end-of-file state when it finds no
  // character left before it is done.
  std::size_t ReadUntil(unsigned char* dst, std::size_t max, unsigned char stop, bool* stopped);

  // Takes every character the stream holds at hand, at least one, into the
  // caller's memory and returns how many they are; 0, with the end-of-file
  // state set, when none is left. A block is read there and cleaned where it
  // lies, so that the characters begin at `to` or kIntoLag bytes after it
  // (*start tells where). It may write the kIntoRoom bytes from `to`, and the
  // kIntoFront bytes before `to` must belong to the same memory (they are
  // neither read nor written).
  static constexpr std::size_t kIntoLag = 32;
  // The most one read of the host takes.
  static constexpr std::size_t kBlockSize = 256 * 1024;
  static constexpr std::size_t kIntoRoom = kIntoLag + kBlockSize + 64;
  static constexpr std::size_t kIntoFront = 16;
  std::size_t TakeBlockInto(unsigned char* to, unsigned char** start);

  bool eof() const { return eof_; }
  // A read of the host failed (an I/O error, a directory).
  bool bad() const { return bad_; }
  // The last line read delivered nothing (see operator>> of TString).
  bool fail() const { return fail_; }
  // A line was longer than a string can hold.
  bool overlong() const { return overlong_; }
  void SetFail() { fail_ = true; }
  void SetOverlong() { overlong_ = fail_ = true; }
  explicit operator bool() const { return !fail_ && !bad_; }

 private:
  void Start();
  long ReadBlock(unsigned char* at);
  std::size_t CleanBlockAt(unsigned char* buffer, std::size_t* begin);
  bool Fill();

  HostHandle file_;
  std::string memory_;
  std::size_t memoryPos_;  // the next byte of memory_ to hand to the buffer
  bool fromMemory_;
  unsigned char* buf_;
  std::size_t pos_;
  std::size_t end_;
  bool ended_;  // no more bytes will come: host end, 0x1A or an error
  bool eof_;
  bool bad_;
  bool fail_;
  bool overlong_;
};

}  // namespace vardelk
