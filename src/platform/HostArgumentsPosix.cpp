#include "platform/HostArguments.h"

namespace vardelk {

char** HostArguments(int* /*argc*/, char** argv) { return argv; }

}  // namespace vardelk
