#include <sys/mman.h>

#include "platform/HostPages.h"

namespace vardelk {

void* HostTakePages(std::size_t bytes) {
  void* region = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (region == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  // Far fewer faults for a big board; a host that says no changes nothing.
  ::madvise(region, bytes, MADV_HUGEPAGE);
#endif
  return region;
}

void HostGivePages(void* region, std::size_t bytes) { ::munmap(region, bytes); }

}  // namespace vardelk
