/*
 * Reserves and commits each region in one step, so it is usable at once and is later released as a
 * whole.
 */
#include <windows.h>

#include <cstdint>

#include "platform/HostPages.h"

namespace vardelk {

void* HostTakePages(std::size_t bytes) {
  return ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void HostTrimPages(void* bytes, std::size_t size) {
  SYSTEM_INFO info;
  ::GetSystemInfo(&info);
  const auto page = static_cast<std::uintptr_t>(info.dwPageSize);
  const auto from = (reinterpret_cast<std::uintptr_t>(bytes) + page - 1) & ~(page - 1);
  const auto to = (reinterpret_cast<std::uintptr_t>(bytes) + size) & ~(page - 1);
  // A range without a whole page leaves from at or above to, and the subtraction would wrap.
  // MEM_RESET keeps the pages committed.
  if (from < to)
    ::VirtualAlloc(reinterpret_cast<void*>(from), to - from, MEM_RESET, PAGE_READWRITE);
}

// MEM_RELEASE demands size 0 and the region's base address.
void HostGivePages(void* region, std::size_t) { ::VirtualFree(region, 0, MEM_RELEASE); }

}  // namespace vardelk
