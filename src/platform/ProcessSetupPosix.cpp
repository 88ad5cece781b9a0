#include <csignal>

#include "platform/ProcessSetup.h"

namespace vardelk {

void PrepareProcess() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace vardelk
