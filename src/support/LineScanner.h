#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/TextIn.h"

namespace vardelk {

// The lines of a text stream, read in one go into a buffer of the scanner's
// own and handed out in place: the same lines, in the same order and with the
// same end, as reading `in` with TString's operator>> until it fails. A line
// is read in chunks of at most 255 characters, and a zero byte ends the text
// taken from its chunk (the rest of the chunk is dropped, and the line ends
// there); a line longer than kMaxStringLength characters marks the stream
// overlong and ends the lines; after a failed read of the host, a line that
// would need characters past those read is not handed out.
class LineScanner {
 public:
  explicit LineScanner(TextIn& in);

  // The next line, writable, without its line feed; false when there is none
  // (the stream's state then tells why, as after operator>>).
  bool Next(unsigned char** line, std::uint16_t* length);

 private:
  static constexpr std::size_t kChunk = 255;

  TextIn& in_;
  std::vector<unsigned char> bytes_;
  std::size_t at_ = 0;
  bool done_ = false;
};

}  // namespace vardelk
