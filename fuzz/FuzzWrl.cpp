// libFuzzer target: the WRL reader on arbitrary bytes.

#include <cstddef>
#include <cstdint>

#include "fuzz/Properties.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vardelk::fuzz::CheckLineLimit(vardelk::NetlistFormat::kWrl);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vardelk::fuzz::CheckReader(vardelk::NetlistFormat::kWrl, data, size);
  return 0;
}
