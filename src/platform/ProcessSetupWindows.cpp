#include <windows.h>

#include "platform/GuardedFile.h"
#include "platform/ProcessSetup.h"

namespace vardelk {

namespace {

// Held while a temporary file is made and guarded; the control handler waits
// for it, so that no Ctrl-C comes between the two.
CRITICAL_SECTION gHeld;

// Ctrl-C, Ctrl-Break and the closing of the console remove the guarded file;
// the default handler then ends the process as it always does.
BOOL WINAPI EndOnControl(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
    EnterCriticalSection(&gHeld);
    RemoveGuardedFile();
    LeaveCriticalSection(&gHeld);
  }
  return FALSE;
}

}  // namespace

// A file name on a drive with no medium fails like any missing file, without
// a "no disk" dialog box. (Writes past a size limit need nothing here: they
// simply fail.)
void PrepareProcess() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  InitializeCriticalSection(&gHeld);
  SetConsoleCtrlHandler(EndOnControl, TRUE);
}

void HoldEndingSignals() { EnterCriticalSection(&gHeld); }

void ReleaseEndingSignals() { LeaveCriticalSection(&gHeld); }

}  // namespace vardelk
