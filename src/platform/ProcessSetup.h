#pragma once

namespace vardelk {

// Readies the process before the run; called once at the start.
// - A write past a file-size limit, or to a pipe whose reader has gone, fails
//   like any other write (and the temporary file is removed) instead of the
//   process being killed.
// - An interrupt, a termination request and a hang-up (on POSIX SIGINT,
//   SIGTERM, SIGHUP) remove the guarded file (GuardedFile.h) and then end the
//   process as the signal would have. A signal that the process was started
//   with ignored stays ignored.
// - The host shows no dialog of its own for a drive that is not ready.
void PrepareProcess();

// Holds the ending signals back until ReleaseEndingSignals, so that a file can
// be made and guarded with no signal in between. Not nested.
void HoldEndingSignals();
void ReleaseEndingSignals();

}  // namespace vardelk
