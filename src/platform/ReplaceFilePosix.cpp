#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/GuardedFile.h"
#include "platform/ProcessSetup.h"
#include "platform/ReplaceFile.h"

namespace vardelk {

namespace {

constexpr int kMaxLinkHops = 40;
// A file name is at most this long; the temporary name must fit as well.
constexpr std::size_t kMaxNameLength = 255;
constexpr char kTempSuffix[] = ".XXXXXX";

// The target of the symbolic link at path; false when it cannot be read.
bool ReadLink(const std::string& path, std::string* target) {
  for (std::size_t size = 256;; size *= 2) {
    std::vector<char> buf(size);
    const ssize_t got = ::readlink(path.c_str(), buf.data(), size);
    if (got < 0) return false;
    if (static_cast<std::size_t>(got) < size) {
      target->assign(buf.data(), static_cast<std::size_t>(got));
      return true;
    }
  }
}

// The directory part of path with its closing "/", empty for a bare name.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links at the end of path to the file they name, which need
// not exist: a dangling link names the file to create. False after too many
// hops or when a link cannot be read.
bool ResolveLinks(const char* path, std::string* resolved) {
  std::string current = path;
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *resolved = current;
      return true;
    }
    if (hops == kMaxLinkHops) return false;
    std::string target;
    if (!ReadLink(current, &target) || target.empty()) return false;
    current = target[0] == '/' ? target : DirectoryOf(current) + target;
  }
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

int OpenInPlace(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// mkstemp on `pattern`, with the file guarded from the moment it exists: no
// ending signal comes between its making and its guarding.
int MakeGuardedTemp(char* pattern) {
  HoldEndingSignals();
  int fd = ::mkstemp(pattern);
  if (fd >= 0 && !GuardFile(pattern)) {
    ::close(fd);
    ::unlink(pattern);
    fd = -1;
  }
  ReleaseEndingSignals();
  return fd;
}

// Creates ".<name>.XXXXXX" beside the target with the given permission bits;
// -1 when it cannot be made.
int CreateTemp(const std::string& target, mode_t mode, std::string* temp) {
  std::string base = BaseOf(target);
  const std::size_t room = kMaxNameLength - 1 - (sizeof kTempSuffix - 1);
  if (base.size() > room) base.resize(room);
  std::string name = DirectoryOf(target) + "." + base + kTempSuffix;
  std::vector<char> buf(name.begin(), name.end());
  buf.push_back('\0');
  const int fd = MakeGuardedTemp(buf.data());
  if (fd < 0) return -1;
  temp->assign(buf.data());
  if (::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 || ::fchmod(fd, mode) != 0) {
    ::close(fd);
    ::unlink(temp->c_str());
    UnguardFile();
    temp->clear();
    return -1;
  }
  return fd;
}

bool SyncFd(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Syncs the directory `dir` (a path's DirectoryOf), so that a name just given
// survives a power loss. Where the file system cannot sync a directory,
// nothing more can be done: the file itself is already in place.
void SyncDirectory(const std::string& dir) {
  int fd;
  do {
    fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return;
  SyncFd(fd);
  ::close(fd);
}

// Opens what the text goes to: a temporary file beside the target, or the
// target itself when that is a device or a pipe (*inPlace set). -1 when it
// cannot be written.
int OpenTarget(const char* path, std::string* target, std::string* temp, bool* inPlace) {
  *inPlace = false;
  if (!ResolveLinks(path, target)) return -1;
  struct stat st;
  mode_t mode;
  if (::stat(target->c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return -1;
    if (!S_ISREG(st.st_mode)) {
      // A device or a pipe cannot be replaced: it is written in place.
      *inPlace = true;
      return OpenInPlace(*target);
    }
    if (::access(target->c_str(), W_OK) != 0) return -1;
    mode = st.st_mode & 07777;
  } else {
    if (errno != ENOENT) return -1;
    mode = NewFileMode();
  }
  return CreateTemp(*target, mode, temp);
}

}  // namespace

ReplaceFile::ReplaceFile() : file_(kNoHandle), inPlace_(false) {}

ReplaceFile::~ReplaceFile() { Abandon(); }

bool ReplaceFile::Open(const char* path) {
  Abandon();
  const int fd = OpenTarget(path, &target_, &temp_, &inPlace_);
  if (fd < 0) {
    inPlace_ = false;
    return false;
  }
  file_ = fd;
  out_.AttachFile(file_, true);
  // The temporary file is synced when complete: its device starts early.
  if (!inPlace_) out_.StartWritebackEvery(kReplaceWritebackBytes);
  return true;
}

bool ReplaceFile::Commit() {
  if (file_ == kNoHandle) return false;
  const int fd = static_cast<int>(file_);
  bool ok = out_.Flush();
  if (!inPlace_) ok = SyncFd(fd) && ok;
  // Nothing more may reach the descriptor once it is closed.
  out_.AttachMemory(true);
  file_ = kNoHandle;
  ok = ::close(fd) == 0 && ok;
  if (inPlace_) return ok;
  // The directory's name is made before the rename: once file 2 is in place,
  // nothing that can run out of memory runs.
  const std::string dir = DirectoryOf(target_);
  if (ok && std::rename(temp_.c_str(), target_.c_str()) == 0) {
    UnguardFile();
    temp_.clear();
    SyncDirectory(dir);
    return true;
  }
  ::unlink(temp_.c_str());
  UnguardFile();
  temp_.clear();
  return false;
}

void ReplaceFile::Abandon() {
  if (file_ != kNoHandle) {
    out_.AttachMemory(true);
    ::close(static_cast<int>(file_));
    file_ = kNoHandle;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    UnguardFile();
    temp_.clear();
  }
  inPlace_ = false;
}

}  // namespace vardelk
