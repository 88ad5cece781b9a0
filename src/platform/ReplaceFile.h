#pragma once

#include <string>

#include "platform/HostFile.h"
#include "platform/TextOut.h"

namespace vardelk {

// How much of the temporary file is written before its device is asked to
// start on it.
constexpr std::size_t kReplaceWritebackBytes = std::size_t{1} << 20;

// Writes a file by replacing it whole. The text goes to a temporary file
// beside the target, which is renamed over the target only when every byte has
// been written and synced, so a failed write leaves an existing file as it was
// and leaves no temporary file behind. The temporary file is guarded
// (platform/GuardedFile.h, platform/ProcessSetup.h): a fatal exit or an ending signal removes it
// too. Once renamed, the new name is synced in its directory where the host allows.
//
// - An existing file that is not writable (on Windows: read-only) is not
//   replaced (Open fails); nor is one another program holds locked (Commit
//   fails).
// - An existing target that is not a regular file (a device, a pipe; NUL on
//   Windows) is written in place; a directory cannot be opened.
// - POSIX: a new file gets 0666 less the umask, an existing one keeps its
//   permission bits; when the path is a symbolic link, the file it points to
//   is replaced, not the link.
class ReplaceFile {
 public:
  ReplaceFile();
  ~ReplaceFile();  // abandons an uncommitted write
  ReplaceFile(const ReplaceFile&) = delete;
  ReplaceFile& operator=(const ReplaceFile&) = delete;

  // False when the file (name in UTF-8) cannot be written at all.
  bool Open(const char* path);
  // The text-mode stream to write to (LF becomes CR LF).
  TextOut& Out() { return out_; }
  // Finishes the file; false when anything failed, the target then untouched.
  bool Commit();
  // Drops the temporary file; the target stays as it was.
  void Abandon();

 private:
  TextOut out_;
  HostHandle file_;
  bool inPlace_;
  std::string target_;
  std::string temp_;
};

}  // namespace vardelk
