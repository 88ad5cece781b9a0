#pragma once

#include <cstddef>

namespace vardelk {

// Memory straight from the host's pages, for regions the tool manages itself.
// A region of `bytes` bytes (a multiple of the page size is best), readable
// and writable, zero-filled; large pages where the host offers them for the
// asking. Null when the host gives none.
void* HostTakePages(std::size_t bytes);
// Lets the host take back the whole pages within [bytes, bytes + size) of a
// region from HostTakePages until they are touched again; their contents are
// then unspecified, but they stay usable.
void HostTrimPages(void* bytes, std::size_t size);
// Returns a region from HostTakePages, whole.
void HostGivePages(void* region, std::size_t bytes);

}  // namespace vardelk
