#pragma once

#include "support/TString.h"

namespace vardelk {

// The path that a file name from the command line opens, given the
// current-directory prefix `hdir` (GetCurDir):
// - a name the host takes as a full path ("/data/a.alt"; "C:\x\a.alt",
//   "C:/x/a.alt", "\\server\share\a.alt") is used as it stands;
// - a name from the root of the current drive ("\x\a.alt" on Windows) follows
//   the drive's root, "C:\x\a.alt" (as it stands when hdir names no root);
// - any other name is appended to hdir as typed, dots and all.
// False when the path would not fit in a string.
bool FullPath(const TString& hdir, const char* name, TString* path);

}  // namespace vardelk
