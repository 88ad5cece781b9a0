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
    std::memcpy(bytes_ + used_, data, size);
    used_ += size;
  }
  template <std::size_t N>
  void Add(const char (&literal)[N]) {
    Add(literal, N - 1);
  }
  // A string's zero-terminated text, as its operator<< writes it.
  void Add(const TString& text) { Add(text.string, std::strlen(text.GetBuffer())); }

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
