#include <signal.h>

#include "platform/GuardedFile.h"
#include "platform/ProcessSetup.h"

namespace vardelk {

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t gHeldMask;

sigset_t EndingSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kEndingSignals) sigaddset(&set, sig);
  return set;
}

void Ignore(int sig) {
  struct sigaction action = {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

// Runs with every ending signal blocked and the default action back in place
// (SA_RESETHAND); lets its own signal through again to end the process as it
// would have without the handler.
void EndOnSignal(int sig) {
  RemoveGuardedFile();
  sigset_t own;
  sigemptyset(&own);
  sigaddset(&own, sig);
  sigprocmask(SIG_UNBLOCK, &own, nullptr);
  raise(sig);
}

void HandleUnlessIgnored(int sig) {
  struct sigaction old;
  if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
  struct sigaction action = {};
  action.sa_handler = EndOnSignal;
  action.sa_mask = EndingSignalSet();
  action.sa_flags = SA_RESETHAND;
  sigaction(sig, &action, nullptr);
}

}  // namespace

void PrepareProcess() {
  Ignore(SIGPIPE);
  Ignore(SIGXFSZ);
  for (int sig : kEndingSignals) HandleUnlessIgnored(sig);
}

void HoldEndingSignals() {
  const sigset_t set = EndingSignalSet();
  sigprocmask(SIG_BLOCK, &set, &gHeldMask);
}

void ReleaseEndingSignals() { sigprocmask(SIG_SETMASK, &gHeldMask, nullptr); }

}  // namespace vardelk
