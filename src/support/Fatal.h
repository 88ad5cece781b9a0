#pragma once

namespace vardelk {

// The run cannot go on: the heap gave no block, or a string was asked to grow
// past its 16-bit limit where no reader had checked it. Both print one line to
// standard output (after whatever the console still holds) and end the process
// with status 2. Neither returns.
[[noreturn]] void OutOfMemory();
[[noreturn]] void StringTooLong();

// Called by the fatal exits before they write their message, so the console
// output that came before stays in order. Set by the console layer.
using FlushHook = void (*)();
void SetFatalFlushHook(FlushHook hook);

// The exit status of a run that failed for lack of memory or a broken limit,
// and of read and write failures.
constexpr int kTroubleStatus = 2;

}  // namespace vardelk
