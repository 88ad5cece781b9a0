#include "support/Store.h"

#include <cstdlib>

#include "platform/HostPages.h"
#include "support/Fatal.h"

namespace vardelk {

namespace {

constexpr std::size_t kFirstChunk = std::size_t{64} << 10;
constexpr std::size_t kLargestChunk = std::size_t{2} << 20;

// Under AddressSanitizer the chunks come from the heap, where its leak
// checker sees them; otherwise from the host's pages.
void* TakeChunk(std::size_t size) {
  return hints::kAddressSanitizer ? std::malloc(size) : HostTakePages(size);
}

void GiveChunk(void* chunk, std::size_t size) {
  if (hints::kAddressSanitizer) {
    std::free(chunk);
  } else {
    HostGivePages(chunk, size);
  }
}

}  // namespace

Store::~Store() {
  while (newest_ != nullptr) {
    Chunk* older = newest_->older;
    GiveChunk(newest_, newest_->size);
    newest_ = older;
  }
}

// Under AddressSanitizer the chunks are the heap's, which it keeps.
void Store::Trim() {
  if (hints::kAddressSanitizer || newest_ == nullptr) return;
  HostTrimPages(reinterpret_cast<void*>(next_), Room());
}

// The first chunk is small, as most netlists are; every later one is
// kLargestChunk, a size the host can map with large pages, which a big
// netlist faults in far more cheaply than the same bytes in small pages. A
// block larger than that gets a chunk of its own size. The room left in the
// older chunk stays unused.
void Store::NewChunk(std::size_t span) {
  std::size_t size = newest_ == nullptr ? kFirstChunk : kLargestChunk;
  const std::size_t least = sizeof(Chunk) + span;
  if (size < least) size = (least + kFirstChunk - 1) / kFirstChunk * kFirstChunk;
  auto* chunk = static_cast<Chunk*>(TakeChunk(size));
  if (chunk == nullptr) OutOfMemory();
  chunk->older = newest_;
  chunk->size = size;
  newest_ = chunk;
  next_ = reinterpret_cast<std::uintptr_t>(chunk + 1);
  top_ = reinterpret_cast<std::uintptr_t>(chunk) + size;
  hints::Unused(chunk + 1, size - sizeof(Chunk));
}

}  // namespace vardelk
