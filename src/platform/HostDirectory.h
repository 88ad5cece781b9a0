#pragma once

#include <string>

namespace vardelk {

// The host's working directory as it names it, in UTF-8: "/home/a/nets" on
// POSIX, "C:\WORK\NETS" or "\\server\share\nets" on Windows. Never cut short.
// False when it cannot be had.
bool HostWorkingDirectory(std::string* dir);

}  // namespace vardelk
