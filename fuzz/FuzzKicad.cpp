// libFuzzer target: the KiCad reader on arbitrary bytes.

#include <cstddef>
#include <cstdint>

#include "fuzz/Properties.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vardelk::fuzz::CheckAtomLimit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vardelk::fuzz::CheckReader(vardelk::NetlistFormat::kKicad, data, size);
  return 0;
}
