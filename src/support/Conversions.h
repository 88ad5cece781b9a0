#pragma once

#include <cstdint>

#include "support/TString.h"

namespace vardelk {

// Path parts (the backslash is the separator).
TString DirString(const TString& hd);
TString FileString(const TString& hd);
TString ExtensionFileString(const TString& hd);

// Numbers to text.
TString IntToStr(std::int16_t iparam);
TString LongToStr(std::int32_t lparam);
TString FloatToStr(float fparam, std::int16_t prec);

// Text to numbers. When code is not null it receives the read state: 0 when a
// number was read, 2 when none could be (with 1 added when the text ended
// there), 5 for a hexadecimal prefix at the very end of the text.
std::int16_t StrToInt(const TString& str, std::int16_t* code);
std::int32_t StrToLong(const TString& str, std::int16_t* code);
float StrToFloat(const TString& str, std::int16_t* code);

}  // namespace vardelk
