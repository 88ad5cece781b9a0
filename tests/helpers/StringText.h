#pragma once

#include <string>

#include "support/TString.h"

namespace vardelk::testing {

// A string's whole text, zero bytes included.
inline std::string Str(const TString& s) { return std::string(s.GetBuffer(), s.Length()); }

}  // namespace vardelk::testing
