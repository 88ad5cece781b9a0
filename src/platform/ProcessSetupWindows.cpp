#include <windows.h>

#include "platform/GuardedFile.h"
#include "platform/ProcessSetup.h"

namespace vardelk {

namespace {

// Held while a temporary file is made and guarded; the control handler waits
// for it, so that no Ctrl-C comes between the two. Ready without set-up, so
// that it also holds in a process that never called PrepareProcess.
SRWLOCK gHeld = SRWLOCK_INIT;

// Ctrl-C, Ctrl-Break and the closing of the console remove the guarded file;
// the default handler then ends the process as it always does.
BOOL WINAPI EndOnControl(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
    AcquireSRWLockExclusive(&gHeld);
    RemoveGuardedFile();
    ReleaseSRWLockExclusive(&gHeld);
  }
  return FALSE;
}

}  // namespace

// A file name on a drive with no medium fails like any missing file, without
// a "no disk" dialog box. (Writes past a size limit need nothing here: they
// simply fail.)
void PrepareProcess() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  SetConsoleCtrlHandler(EndOnControl, TRUE);
}

void HoldEndingSignals() { AcquireSRWLockExclusive(&gHeld); }

void ReleaseEndingSignals() { ReleaseSRWLockExclusive(&gHeld); }

}  // namespace vardelk
