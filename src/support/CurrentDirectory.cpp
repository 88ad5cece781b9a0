#include "support/CurrentDirectory.h"

#include <string>

#include "platform/HostDirectory.h"
#include "support/Limits.h"

#ifdef _WIN32
#include <direct.h>
#include <stdlib.h>

#include <cstring>
#endif

namespace vardelk {

namespace {

// The "X:\" form with the letter of the current drive, in a buffer of `size`
// bytes whose remaining bytes are zero.
int PlaceDriveRoot(const DriveQueries& queries, char* buf, std::size_t size) {
  const int drive = queries.currentDrive();
  for (std::size_t i = 0; i < size; ++i) buf[i] = 0;
  buf[0] = static_cast<char>('A' + drive);
  buf[1] = ':';
  buf[2] = '\\';
  return drive;
}

#ifdef _WIN32

int HostCurrentDrive() { return _getdrive() - 1; }

// The directory part of the drive's working directory, without "X:\", cut to
// the 63 characters a drive-letter directory holds. A failed query leaves buf
// untouched.
int HostCurrentDirOfDrive(int drive, char* buf) {
  char full[_MAX_PATH];
  if (_getdcwd(drive, full, static_cast<int>(sizeof full)) == nullptr) return -1;
  const char* dir = full;
  if (dir[0] != 0 && dir[1] == ':') dir += 2;
  while (*dir == '\\') ++dir;
  std::size_t length = std::strlen(dir);
  if (length > 63) length = 63;
  std::memcpy(buf, dir, length);
  buf[length] = 0;
  return 0;
}

const DriveQueries kHostQueries = {HostCurrentDrive, HostCurrentDirOfDrive};

#endif

}  // namespace

TString DriveDirForm(const DriveQueries& queries) {
  char buf[83];
  const int drive = PlaceDriveRoot(queries, buf, sizeof buf);
  queries.currentDirOfDrive(drive + 1, buf + 3);
  buf[sizeof buf - 1] = 0;
  TString result(buf);
  if (buf[3] != 0) result += static_cast<unsigned char>('\\');
  return result;
}

TString DriveDiskForm(const DriveQueries& queries) {
  char buf[4];
  PlaceDriveRoot(queries, buf, sizeof buf);
  return TString(buf);
}

#ifdef _WIN32

TString GetCurDir() { return DriveDirForm(kHostQueries); }

TString GetCurDisk() { return DriveDiskForm(kHostQueries); }

#else

// Without a working directory, or with one too long for a string, the prefix
// "./" still names the files relative to the process.
TString GetCurDir() {
  std::string dir;
  if (!HostWorkingDirectory(&dir)) return TString("./");
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  dir += '/';
  if (dir.size() > kMaxStringLength) return TString("./");
  return TString(dir.c_str());
}

TString GetCurDisk() { return TString("/"); }

#endif

}  // namespace vardelk
