#include <windows.h>

#include "platform/HostPages.h"

namespace vardelk {

void* HostTakePages(std::size_t bytes) {
  return ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void HostGivePages(void* region, std::size_t) { ::VirtualFree(region, 0, MEM_RELEASE); }

}  // namespace vardelk
