/*
 * Hands out blocks of up to 256 bytes from 64 KiB runs, each cut into blocks of a single size, and
 * passes other requests to the fallback functions. A table notes each run's class, so a block's
 * address alone tells its size. Allocation tries the class's free list first, then its current
 * run, then a new one. Released blocks return to their class's list; a run never changes class.
 * All state sits in one global without locking.
 */
#include "platform/SmallHeap.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>

namespace vardelk::heap {

namespace {

constexpr std::size_t kRegionSize = std::size_t{1} << 30;  // reserved, touched as used
constexpr std::size_t kRunSize = std::size_t{1} << 16;     // one size class per run
constexpr std::size_t kRuns = kRegionSize / kRunSize;

// Multiples of 8 up to 128, then four wider classes up to 256.
constexpr std::size_t kClassSizes[] = {8,  16, 24,  32,  40,  48,  56,  64,  72,  80,
                                       88, 96, 104, 112, 120, 128, 160, 192, 224, 256};
constexpr int kClasses = sizeof kClassSizes / sizeof kClassSizes[0];

// Lies in the first bytes of a released block, so even the smallest class must have room for a
// pointer.
struct FreeBlock {
  FreeBlock* next;
};

// All null at first, so end - next is 0 and a class's first request takes a new run.
struct ClassState {
  FreeBlock* free;
  unsigned char* next;  // bump pointer within the current run
  unsigned char* end;
};

struct State {
  bool tried = false;
  unsigned char* base = nullptr;  // null when no region could be had
  unsigned char* unused = nullptr;
  ClassState classes[kClasses] = {};
  unsigned char runClass[kRuns] = {};
  Fallback fallback = {};
};

// Constant-initialised, so it is there before any constructor asks for memory.
State g_state;

inline State& S() { return g_state; }

// Needs size <= 256. Size 0 shares the 8-byte class; 20 gives 27 / 8 - 1 = 2, the 24-byte class;
// 200 gives 16 + 71 / 32 = 18, the 224-byte class.
int ClassOf(std::size_t size) {
  if (size <= 128) return size == 0 ? 0 : static_cast<int>((size + 7) / 8 - 1);
  return 16 + static_cast<int>((size - 129) / 32);
}

void Reserve(State& s) {
  // Set before the attempt, so a failed mapping is not tried again.
  s.tried = true;
  void* region = mmap(nullptr, kRegionSize, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (region == MAP_FAILED) return;
#ifdef MADV_HUGEPAGE
  // Large pages where the host offers them: far fewer faults for a big board.
  madvise(region, kRegionSize, MADV_HUGEPAGE);
#endif
  s.base = s.unused = static_cast<unsigned char*>(region);
}

// What is left of the class's old run is too short for a block and stays unused: 2730 blocks of 24
// bytes leave 16 of 65536.
bool NewRun(State& s, int c) {
  if (!s.tried) Reserve(s);
  if (s.base == nullptr || s.unused + kRunSize > s.base + kRegionSize) return false;
  unsigned char* run = s.unused;
  s.unused += kRunSize;
  s.runClass[static_cast<std::size_t>(run - s.base) / kRunSize] = static_cast<unsigned char>(c);
  s.classes[c].next = run;
  s.classes[c].end = run + kRunSize;
  return true;
}

// The block must lie in the region; offset 200000, say, falls in run 3.
std::size_t SizeOf(const State& s, const void* block) {
  const auto offset = static_cast<std::size_t>(static_cast<const unsigned char*>(block) - s.base);
  return kClassSizes[s.runClass[offset / kRunSize]];
}

}  // namespace

void SetFallback(const Fallback& fallback) { S().fallback = fallback; }

bool Owns(const void* block) {
  const State& s = S();
  const auto* p = static_cast<const unsigned char*>(block);
  return s.base != nullptr && p >= s.base && p < s.base + kRegionSize;
}

namespace {

// A block of class c from a new run, or from the fallback heap when the region
// is full.
[[gnu::noinline]] void* AllocateFromNewRun(int c, std::size_t size) {
  State& s = S();
  if (!NewRun(s, c)) return s.fallback.allocate(size);
  ClassState& k = s.classes[c];
  void* block = k.next;
  k.next += kClassSizes[c];
  return block;
}

}  // namespace

void* Allocate(std::size_t size) {
  State& s = S();
  if (size > kLargestSmall) return s.fallback.allocate(size);
  const int c = ClassOf(size);
  ClassState& k = s.classes[c];
  if (k.free != nullptr) {
    FreeBlock* block = k.free;
    k.free = block->next;
    return block;
  }
  const std::size_t step = kClassSizes[c];
  if (static_cast<std::size_t>(k.end - k.next) < step) return AllocateFromNewRun(c, size);
  void* block = k.next;
  k.next += step;
  return block;
}

void Release(void* block) {
  if (block == nullptr) return;
  State& s = S();
  if (!Owns(block)) {
    s.fallback.release(block);
    return;
  }
  const auto offset = static_cast<std::size_t>(static_cast<unsigned char*>(block) - s.base);
  ClassState& k = s.classes[s.runClass[offset / kRunSize]];
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = k.free;
  k.free = freed;
}

void* Resize(void* block, std::size_t size) {
  if (block == nullptr) return Allocate(size);
  if (size == 0) {
    Release(block);
    return nullptr;
  }
  State& s = S();
  // A fallback block stays with the fallback heap, even when its new size would fit a class here.
  if (!Owns(block)) return s.fallback.resize(block, size);
  const std::size_t have = SizeOf(s, block);
  // Shrinking into a lower class moves the block: one of 104 bytes stays for 97 but moves for 96.
  if (size <= have && ClassOf(size) == ClassOf(have)) return block;
  void* moved = Allocate(size);
  if (moved == nullptr) return nullptr;
  std::memcpy(moved, block, size < have ? size : have);
  Release(block);
  return moved;
}

void* AllocateZeroed(std::size_t count, std::size_t size) {
  // A wrapped product would give a block shorter than was asked for.
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  void* block = Allocate(count * size);
  // A reused block still holds old bytes and its list link.
  if (block != nullptr) std::memset(block, 0, count * size);
  return block;
}

std::size_t UsableSize(void* block) {
  if (block == nullptr) return 0;
  const State& s = S();
  return Owns(block) ? SizeOf(s, block) : s.fallback.usableSize(block);
}

}  // namespace vardelk::heap
