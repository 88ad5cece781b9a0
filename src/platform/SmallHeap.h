#pragma once

#include <cstddef>

namespace vardelk::heap {

// A heap for small blocks (up to kLargestSmall bytes): size classes of 8 to
// 256 bytes carved from one reserved region, with no header per block, so the
// model's many short texts, pins and list nodes cost little memory and little
// time. Larger blocks, and every block once the region is full or could not
// be reserved, come from the fallback heap. Not thread-safe: the tool has one
// thread.
constexpr std::size_t kLargestSmall = 256;

struct Fallback {
  void* (*allocate)(std::size_t size);
  void (*release)(void* block);
  void* (*resize)(void* block, std::size_t size);
  std::size_t (*usableSize)(void* block);
};

// The heap that serves what the small heap does not. Must be set before the
// first allocation.
void SetFallback(const Fallback& fallback);

void* Allocate(std::size_t size);
void Release(void* block);
// realloc's contract: a null block allocates; size 0 releases and gives null;
// a failed resize gives null and leaves the block as it was.
void* Resize(void* block, std::size_t size);
void* AllocateZeroed(std::size_t count, std::size_t size);
std::size_t UsableSize(void* block);
// Whether the block lies in the small heap's region.
bool Owns(const void* block);

}  // namespace vardelk::heap
