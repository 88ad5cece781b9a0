#pragma once

#include <cstdint>
#include <vector>

#include "support/SixteenBytes.h"
#include "support/TString.h"

namespace vardelk {

// A copy of a string's text with a pad of zero bytes past it (kTextPad), for
// code that looks at texts sixteen bytes at a time and is given a string,
// whose block ends with its zero byte.
class PaddedText {
 public:
  explicit PaddedText(const TString& x) : bytes_(x.string, x.string + x.leng), length_(x.leng) {
    bytes_.resize(bytes_.size() + kTextPad);
  }
  unsigned char* Text() { return bytes_.data(); }
  std::uint16_t Length() const { return length_; }

 private:
  std::vector<unsigned char> bytes_;
  std::uint16_t length_;
};

}  // namespace vardelk
