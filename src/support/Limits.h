#pragma once

#include <cstdint>

namespace vardelk {

// The largest number of characters a TString holds: its block is leng + 1
// bytes and leng is 16 bits wide.
constexpr std::uint16_t kMaxStringLength = 65534;

// The largest number of elements an AList holds: its count is 16-bit signed.
constexpr std::int16_t kMaxListCount = 32767;

// What the searches of TString return when nothing is found.
constexpr std::uint16_t kNotFound = 65535;

}  // namespace vardelk
