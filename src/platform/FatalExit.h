#pragma once

#include <cstddef>

namespace vardelk {

// The exit status of a run that failed for lack of memory or a broken limit,
// and of read and write failures.
constexpr int kTroubleStatus = 2;

// Called by the fatal exit before it writes its message, so the console
// output that came before stays in order. Set by the console layer.
using FlushHook = void (*)();
void SetFatalFlushHook(FlushHook hook);

// Runs the flush hook (once), removes the guarded file (GuardedFile.h),
// writes `message` to standard output (or standard error, see below) without
// touching the heap and ends the process with status 2 at once.
[[noreturn]] void FatalExit(const char* message, std::size_t size);

// From now on FatalExit writes its message to standard error: for a program
// whose standard output carries only its report.
void SendFatalMessagesToStandardError();

}  // namespace vardelk
