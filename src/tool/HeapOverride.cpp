// Puts the small-block heap under the C heap of the vardelk executable: the
// process's malloc, calloc, realloc and free serve small blocks from it, and
// everything else from the host's allocator. Only linked into the tool, and
// only on glibc hosts without sanitizers (those bring their own allocator).

#include <dlfcn.h>

#include <cstddef>
#include <new>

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

// The plain forms of new and delete go straight to the heap above; the
// aligned forms stay with the host's library, whose blocks free() hands back.
namespace {

// What new does when the heap gives no block: the new-handler's turn.
[[gnu::noinline]] void* NewAfterHandler(std::size_t size) {
  for (;;) {
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
    if (void* block = malloc(size)) return block;
  }
}

}  // namespace

void* operator new(std::size_t size) {
  if (size == 0) size = 1;
  void* block = malloc(size);
  if (__builtin_expect(block != nullptr, 1)) return block;
  return NewAfterHandler(size);
}

void* operator new[](std::size_t size) { return operator new(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return malloc(size == 0 ? 1 : size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return malloc(size == 0 ? 1 : size);
}

void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, std::size_t) noexcept { free(block); }
void operator delete[](void* block, std::size_t) noexcept { free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { free(block); }
