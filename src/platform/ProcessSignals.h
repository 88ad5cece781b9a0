#pragma once

namespace vardelk {

// Sets up how the process meets the host's signals; called once at the start.
// - A write to a pipe without reader, or past the file-size limit, fails like
//   any other write instead of killing the process.
// - An interrupt, a termination request and a hang-up (on POSIX SIGINT,
//   SIGTERM, SIGHUP) remove the guarded file of ProcessExit.h and then end the
//   process as the signal would have. A signal that the process was started
//   with ignored stays ignored.
void PrepareProcessSignals();

// Holds the ending signals back until ReleaseEndingSignals, so that a file can
// be made and guarded with no signal in between. Not nested.
void HoldEndingSignals();
void ReleaseEndingSignals();

}  // namespace vardelk
