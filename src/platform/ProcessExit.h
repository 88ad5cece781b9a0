#pragma once

#include <cstddef>

namespace vardelk {

// The exit status of a run that failed: a file that cannot be read or
// written, a broken limit, no memory, standard output that cannot be written.
constexpr int kTroubleStatus = 2;

// One file that must not outlive the process unless it is released first:
// the temporary file of a write in progress. Every way out of the process
// that this layer controls removes it (EndProcess, FatalExit and the ending
// signals of ProcessSignals.h). Guarding is false when the name cannot be
// kept (longer than the host takes); the file must then not be made.
bool GuardFile(const char* path);
// The file is no longer to be removed (renamed into place, or removed).
void UnguardFile();
// Removes the guarded file, if any, and forgets it. Safe in a signal handler.
void RemoveGuardedFile();

// Called by FatalExit before its message, so the console output that came
// before stays in order. Set by the console stream.
using FlushHook = void (*)();
void SetFatalFlushHook(FlushHook hook);

// The end of a run that cannot go on: flushes through the hook, removes the
// guarded file, writes `message` to standard output without touching the heap
// and ends the process with kTroubleStatus.
[[noreturn]] void FatalExit(const char* message, std::size_t size);

// Removes the guarded file and ends the process at once with `status`:
// nothing is flushed and no destructor runs.
[[noreturn]] void EndProcess(int status);

}  // namespace vardelk
