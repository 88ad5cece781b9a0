/*
 * Looks only at the first byte, so an empty name is relative; name must not be null.
 */
#include "platform/AbsolutePath.h"

namespace vardelk {

bool IsAbsolutePath(const char* name) { return name[0] == '/'; }

}  // namespace vardelk
