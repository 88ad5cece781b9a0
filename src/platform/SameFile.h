#pragma once

namespace vardelk {

// True when both paths (UTF-8) name one existing file, however they are
// spelt: on POSIX the same device and inode after following symbolic links,
// on Windows the same volume serial number and file index.
bool SameExistingFile(const char* path1, const char* path2);

}  // namespace vardelk
