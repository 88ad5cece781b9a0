/*
 * Maps regions as private anonymous memory, which the kernel hands out zero-filled, and works on
 * them with madvise and munmap.
 */
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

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

void HostTrimPages(void* bytes, std::size_t size) {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  // Rounds inward, so bytes outside the range that share a page with it keep their contents. With
  // 4096-byte pages, address 5000 and size 10000 give from 8192 and to 12288: one page.
  const auto from = (reinterpret_cast<std::uintptr_t>(bytes) + page - 1) & ~(page - 1);
  const auto to = (reinterpret_cast<std::uintptr_t>(bytes) + size) & ~(page - 1);
  if (from < to) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

void HostGivePages(void* region, std::size_t bytes) { ::munmap(region, bytes); }

}  // namespace vardelk
