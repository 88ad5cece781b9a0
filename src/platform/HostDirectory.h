#pragma once

#include <string>

namespace vardelk {

// The host's working directory as it names it; false when it cannot be had.
bool HostWorkingDirectory(std::string* dir);

}  // namespace vardelk
