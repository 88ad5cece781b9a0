#pragma once

#include <cstdint>
#include <string>

#include "support/TString.h"

namespace vardelk::testing {

// A string's whole text, zero bytes included.
inline std::string Str(const TString& s) { return std::string(s.GetBuffer(), s.Length()); }

// A string of exactly `bytes`: a heap block of their size and the zero byte,
// so that the sanitizers see any read past it.
inline TString Text(const std::string& bytes) {
  return TString(reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<std::uint16_t>(bytes.size()));
}

}  // namespace vardelk::testing
