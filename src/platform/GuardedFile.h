#pragma once

namespace vardelk {

// One file that must not outlive the process unless it is released first:
// the temporary file of a write in progress. Every way out of the process
// that the platform layer controls removes it: ExitProcess, FatalExit and the
// ending signals of ProcessSetup.h.

// Guards the file at `path`; false when the name cannot be kept (longer than
// the host takes), and the file must then not be made.
bool GuardFile(const char* path);
// The file is no longer to be removed (renamed into place, or removed).
void UnguardFile();
// Removes the guarded file, if any, and forgets it. Safe in a signal handler.
void RemoveGuardedFile();

}  // namespace vardelk
