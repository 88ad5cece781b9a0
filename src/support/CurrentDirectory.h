#pragma once

#include "support/TString.h"

namespace vardelk {

// The current drive and directory as a path prefix: on a drive-letter host
// "C:\WORK\NETS\" (just "C:\" at the root of a drive); on a POSIX host the
// working directory with exactly one closing "/" (just "/" at the root).
TString GetCurDir();
// The root of the current drive: "C:\" on a drive-letter host, "/" on POSIX.
TString GetCurDisk();

// The two host queries from which the drive-letter form is built.
struct DriveQueries {
  // The current drive number, 0 for A.
  int (*currentDrive)();
  // The current directory of drive `drive` (1 for A, 0 for the current one)
  // into buf (at least 64 bytes) as a zero-terminated path without drive
  // letter and leading backslash, empty at the root. The result is not looked
  // at: a failed query leaves buf as it found it.
  int (*currentDirOfDrive)(int drive, char* buf);
};

TString DriveDirForm(const DriveQueries& queries);
TString DriveDiskForm(const DriveQueries& queries);

}  // namespace vardelk
