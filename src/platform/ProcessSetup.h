#pragma once

namespace vardelk {

// Readies the process before the run: a write past a file-size limit then
// fails like any other write (and the temporary file is removed) instead of
// the process being killed; the host shows no dialog of its own for a drive
// that is not ready.
void PrepareProcess();

}  // namespace vardelk
