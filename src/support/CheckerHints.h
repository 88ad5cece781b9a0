#pragma once

#include <cstddef>

// What the memory checkers are told about memory the tool carves itself:
// AddressSanitizer when the build has it, valgrind's client requests when
// their header is there (a few instructions each, doing nothing outside
// valgrind; the Release build leaves them out). Without either, every hint is
// empty.
#if defined(__SANITIZE_ADDRESS__)
#define VARDELK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARDELK_ASAN 1
#endif
#endif
#if defined(VARDELK_ASAN)
#include <sanitizer/asan_interface.h>
#endif
#if defined(__has_include) && !defined(VARDELK_NO_VALGRIND_HINTS)
#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
#define VARDELK_VALGRIND 1
#endif
#endif

namespace vardelk::hints {

#if defined(VARDELK_ASAN)
constexpr bool kAddressSanitizer = true;
// Unaddressable bytes after each carved block, so that a write past its end
// is seen.
constexpr std::size_t kRedZone = 16;
#else
constexpr bool kAddressSanitizer = false;
constexpr std::size_t kRedZone = 0;
#endif

// A region that holds no block yet: touching it is an error.
inline void Unused(void* bytes, std::size_t size) {
#if defined(VARDELK_ASAN)
  ASAN_POISON_MEMORY_REGION(bytes, size);
#endif
#if defined(VARDELK_VALGRIND)
  VALGRIND_MAKE_MEM_NOACCESS(bytes, size);
#endif
  (void)bytes;
  (void)size;
}

// A block handed out, as if from the heap.
inline void Taken(void* block, std::size_t bytes) {
#if defined(VARDELK_ASAN)
  ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#endif
#if defined(VARDELK_VALGRIND)
  VALGRIND_MALLOCLIKE_BLOCK(block, bytes, 0, 0);
#endif
  (void)block;
  (void)bytes;
}

// A block given back, as if to the heap.
inline void Given(void* block, std::size_t bytes) {
#if defined(VARDELK_ASAN)
  ASAN_POISON_MEMORY_REGION(block, bytes);
#endif
#if defined(VARDELK_VALGRIND)
  VALGRIND_FREELIKE_BLOCK(block, 0);
#endif
  (void)block;
  (void)bytes;
}

}  // namespace vardelk::hints
