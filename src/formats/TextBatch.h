#pragma once

#include <cstddef>
#include <cstring>

#include "platform/TextOut.h"
#include "support/TString.h"

namespace vardelk {

// Collects the small pieces of a text form and hands them to a stream in
// blocks, so that the stream sees one write per block instead of one per
// piece. The stream gets the same bytes in the same order: what is still held
// goes to it when the batch ends.
class TextBatch {
 public:
  explicit TextBatch(TextOut& os) : os_(os) {}
  ~TextBatch() { Flush(); }
  TextBatch(const TextBatch&) = delete;
  TextBatch& operator=(const TextBatch&) = delete;

  void Add(const void* data, std::size_t size) {
    if (size > kSize - used_) {
      Flush();
      if (size > kSize) {
        os_.Write(data, size);
        return;
      }
    }
    // The pieces are mostly a few bytes: a loop is cheaper than a call.
    constexpr std::size_t kShort = 16;
    unsigned char* const to = bytes_ + used_;
    if (size <= kShort) {
      const auto* from = static_cast<const unsigned char*>(data);
      for (std::size_t i = 0; i < size; ++i) to[i] = from[i];
    } else {
      std::memcpy(to, data, size);
    }
    used_ += size;
  }
  template <std::size_t N>
  void Add(const char (&literal)[N]) {
    Add(literal, N - 1);
  }
  // A string's zero-terminated text, as its operator<< writes it: copied up
  // to its first zero byte, in the same pass that looks for it.
  void Add(const TString& text) {
    if (text.leng > kSize - used_) {
      Flush();
      if (text.leng > kSize) {
        os_.Write(text.string, std::strlen(text.GetBuffer()));
        return;
      }
    }
    unsigned char* const to = bytes_ + used_;
    const unsigned char* const from = text.string;
    const std::size_t n = text.leng;
    std::size_t i = 0;
    for (unsigned char c; i < n && (c = from[i]) != 0; ++i) to[i] = c;
    used_ += i;
  }

  void Flush() {
    if (used_ > 0) os_.Write(bytes_, used_);
    used_ = 0;
  }

 private:
  static constexpr std::size_t kSize = 4096;
  TextOut& os_;
  std::size_t used_ = 0;
  unsigned char bytes_[kSize];
};

}  // namespace vardelk
