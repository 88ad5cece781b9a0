#pragma once

#include <cstddef>

namespace vardelk {

// Memory straight from the host's pages, for regions the tool manages itself.
// A region of `bytes` bytes (a multiple of the page size is best), readable
// and writable, zero-filled; large pages where the host offers them for the
// asking. Null when the host gives none.
void* HostTakePages(std::size_t bytes);
// Returns a region from HostTakePages, whole.
void HostGivePages(void* region, std::size_t bytes);

}  // namespace vardelk
