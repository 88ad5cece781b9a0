#include "formats/LineSource.h"

#include <cstdint>

#include "support/SixteenBytes.h"

namespace vardelk {

// The first stop is the "%" of the comment or the line feed or zero byte
// after the line, whichever comes first.
std::uint16_t PrepareInPlace(unsigned char* line, std::uint16_t length) {
  static constexpr unsigned char kStops[] = {'%', '\n', 0};
  for (std::size_t i = 0;; i += SixteenBytes::kCount) {
    const SixteenBytes bytes(line + i);
    bytes.PutUpper(line + i);
    const std::uint32_t stops = bytes.Of(kStops);
    if (stops == 0) continue;
    const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(stops));
    return static_cast<std::uint16_t>(at < length ? at : length);
  }
}

}  // namespace vardelk
