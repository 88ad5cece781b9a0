#pragma once

namespace vardelk {

// True when the host takes `name` as it stands, whatever the current
// directory: on POSIX a name that begins with "/".
bool IsAbsolutePath(const char* name);

}  // namespace vardelk
