// Puts the small-block heap under the C heap of the vardelk executable: the
// process's malloc, calloc, realloc and free serve small blocks from it, and
// everything else from the host's allocator. Only linked into the tool, and
// only on glibc hosts without sanitizers (those bring their own allocator).

#include <dlfcn.h>

#include <cstddef>

#include "platform/SmallHeap.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* block);
void* __libc_realloc(void* block, std::size_t size);
}

namespace {

std::size_t HostUsableSize(void* block) {
  using Fn = std::size_t (*)(void*);
  static Fn host = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "malloc_usable_size"));
  return host != nullptr ? host(block) : 0;
}

bool installed = false;  // constant-initialised: there before any allocation

[[gnu::noinline]] void Install() {
  vardelk::heap::SetFallback({__libc_malloc, __libc_free, __libc_realloc, HostUsableSize});
  installed = true;
}

inline void EnsureInstalled() {
  if (__builtin_expect(!installed, 0)) Install();
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
  EnsureInstalled();
  return vardelk::heap::Allocate(size);
}

void free(void* block) {
  EnsureInstalled();
  vardelk::heap::Release(block);
}

void* realloc(void* block, std::size_t size) {
  EnsureInstalled();
  return vardelk::heap::Resize(block, size);
}

void* calloc(std::size_t count, std::size_t size) {
  EnsureInstalled();
  return vardelk::heap::AllocateZeroed(count, size);
}

std::size_t malloc_usable_size(void* block) {
  EnsureInstalled();
  return vardelk::heap::UsableSize(block);
}

}  // extern "C"
