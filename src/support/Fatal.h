#pragma once

#include "platform/FatalExit.h"

namespace vardelk {

// The run cannot go on: the heap gave no block, or a string was asked to grow
// past its 16-bit limit where no reader had checked it. Both print one line to
// standard output (after whatever the console still holds) and end the process
// with status 2 (kTroubleStatus). Neither returns.
[[noreturn]] void OutOfMemory();
[[noreturn]] void StringTooLong();

}  // namespace vardelk
