#pragma once

#include <string>

#include "support/TString.h"

namespace vardelk {

// The current drive and directory as a path prefix in the host's notation,
// ending with exactly one separator: "C:\WORK\NETS\" on Windows ("C:\" at the
// root of a drive, "\\server\share\nets\" in a network folder), "/home/nets/"
// on POSIX ("/" at the root). The whole directory, however long. When the
// directory cannot be had, or would not fit in a string, "./" (".\" on
// Windows), so the names still open the files relative to the process.
TString GetCurDir();
// The root of the current drive, the leading part of GetCurDir() that names
// it: "C:\" (or "\\server\share\") on Windows, "/" on POSIX; the "./" prefix
// itself when the directory cannot be had.
TString GetCurDisk();

// The prefix of a directory named `dir` by the host, whose directories are
// separated by `separator` (see GetCurDir).
TString DirectoryPrefix(std::string dir, char separator);
// The leading `rootLength` bytes of a prefix; the whole prefix when 0.
TString RootOf(const TString& prefix, std::size_t rootLength);

}  // namespace vardelk
