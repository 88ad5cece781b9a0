#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/HostFile.h"

namespace vardelk {

namespace {

int Fd(HostHandle file) { return static_cast<int>(file); }

}  // namespace

HostHandle HostOpenForReading(const char* path) {
  int fd;
  do {
    fd = ::open(path, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? kNoHandle : fd;
}

long HostRead(HostHandle file, void* buf, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(Fd(file), buf, size);
    if (got >= 0) return static_cast<long>(got);
    if (errno != EINTR) return -1;
  }
}

void HostStartWriteback(HostHandle file, std::uint64_t offset, std::uint64_t size) {
#ifdef SYNC_FILE_RANGE_WRITE
  ::sync_file_range(Fd(file), static_cast<off_t>(offset), static_cast<off_t>(size),
                    SYNC_FILE_RANGE_WRITE);
#else
  (void)file;
  (void)offset;
  (void)size;
#endif
}

bool HostWriteAll(HostHandle file, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(Fd(file), bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool HostClose(HostHandle file) { return ::close(Fd(file)) == 0; }

HostHandle HostStandardOutput() { return 1; }

HostHandle HostStandardError() { return 2; }

bool HostConsoleCrLf() { return false; }

}  // namespace vardelk
