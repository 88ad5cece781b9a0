#pragma once

#include <cstddef>

namespace vardelk {

// How the host takes a file name given on the command line.
enum class NameKind {
  kRelative,     // relative to the current directory
  kAbsolute,     // a full path, used as it stands
  kDriveRooted,  // from the root of the current drive ("\x\a.alt" on Windows)
};

// The kind of a file name (UTF-8).
NameKind HostNameKind(const char* name);

// The character that ends each directory of a path prefix: '/' or '\'.
char HostSeparator();

// How many leading bytes of a full directory name form its root, the closing
// separator included: "/" on POSIX; "C:\" or "\\server\share\" on Windows.
// 0 when the name has no root the host knows.
std::size_t HostRootLength(const char* dir);

}  // namespace vardelk
