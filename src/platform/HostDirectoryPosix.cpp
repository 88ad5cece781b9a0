#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/HostDirectory.h"

namespace vardelk {

// The buffer grows until the path fits, so paths longer than PATH_MAX work.
bool HostWorkingDirectory(std::string* dir) {
  constexpr std::size_t kLargest = std::size_t{1} << 24;
  for (std::size_t size = 256; size <= kLargest; size *= 2) {
    std::string buf(size, '\0');
    if (::getcwd(&buf[0], size) != nullptr) {
      buf.resize(std::strlen(buf.c_str()));
      *dir = std::move(buf);
      return true;
    }
    if (errno != ERANGE) return false;
  }
  return false;
}

}  // namespace vardelk
