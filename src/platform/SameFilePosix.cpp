/*
 * Compares the device and inode numbers stat reports, so a path stat fails on gives false, even
 * against itself.
 */
#include <sys/stat.h>

#include "platform/SameFile.h"

namespace vardelk {

bool SameExistingFile(const char* path1, const char* path2) {
  struct stat st1;
  struct stat st2;
  if (::stat(path1, &st1) != 0 || ::stat(path2, &st2) != 0) return false;
  return st1.st_dev == st2.st_dev && st1.st_ino == st2.st_ino;
}

}  // namespace vardelk
