// libFuzzer target: two ALT texts, the input cut at its first zero byte (or
// in half when it has none), read and compared.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/Properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const void* zero = std::memchr(data, 0, size);
  const std::size_t cut =
      zero != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - data)
                      : size / 2;
  const std::size_t rest = zero != nullptr ? cut + 1 : cut;
  vardelk::fuzz::CheckComparison(std::string(text, cut), std::string(text + rest, size - rest));
  return 0;
}
