#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "support/CheckerHints.h"

namespace vardelk {

// Memory that one owner holds for its many small records, list nodes and
// texts: blocks are carved in order from chunks that the store takes from the
// host's pages, and every chunk goes back when the store is destroyed. Giving
// a block back costs nothing: its bytes stay unused until then.
//
// Every block taken is announced to the memory checkers (CheckerHints.h), so
// they see each block as they see one from the heap: touching a block that was
// given back, or bytes beside a block, is reported, and a block never given
// back is a leak.
class Store {
 public:
  Store() = default;
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // A block of `bytes` bytes (at least 1) aligned for any record of the
  // model; ends the run (see Fatal.h) when the host gives no chunk.
  void* Take(std::size_t bytes) { return Carve(bytes, kRecordAlign); }
  // A block of `bytes` bytes (at least 1) for text, on no particular boundary.
  unsigned char* TakeText(std::size_t bytes) {
    return static_cast<unsigned char*>(Carve(bytes, 1));
  }
  // Lets the host take back the unused end of the newest chunk; the store
  // goes on carving from it as before. For an owner that has taken what it
  // needs for a while.
  void Trim();
  // Marks a block of any store as given back. Its bytes are not reused.
  static void Give(void* block, std::size_t bytes) { hints::Given(block, bytes); }

  // Makes a record of type T in the store; its owner ends it with Destroy.
  template <typename T, typename... Args>
  T* Make(Args... args) {
    static_assert(alignof(T) <= kRecordAlign, "a record the store cannot align");
    return new (Take(sizeof(T))) T(args...);
  }
  // Make<T>() and, right behind the record, a text block for each size of
  // `textBytes` (none and a null pointer for a size of 0), in the same place
  // and announced the same way as by Make and TakeText one after the other,
  // but with one look at the room: for a record that comes with its texts.
  template <typename T>
  T* MakeWithTexts(const std::size_t (&textBytes)[2], unsigned char* (&texts)[2]) {
    static_assert(alignof(T) <= kRecordAlign, "a record the store cannot align");
    const std::uintptr_t at = Aligned(next_, kRecordAlign);
    std::uintptr_t next = at + sizeof(T) + hints::kRedZone;
    std::uintptr_t starts[2];
    for (int k = 0; k < 2; ++k) {
      starts[k] = next;
      if (textBytes[k] > 0) next += textBytes[k] + hints::kRedZone;
    }
    if (next > end_) return new (TakeApart(sizeof(T), textBytes, texts)) T();
    next_ = next;
    auto* record = reinterpret_cast<void*>(at);
    hints::Taken(record, sizeof(T));
    for (int k = 0; k < 2; ++k) {
      texts[k] = textBytes[k] > 0 ? reinterpret_cast<unsigned char*>(starts[k]) : nullptr;
      if (texts[k] != nullptr) hints::Taken(texts[k], textBytes[k]);
    }
    return new (record) T();
  }
  template <typename T>
  static void Destroy(T* record) {
    record->~T();
    Give(record, sizeof(T));
  }

 private:
  static constexpr std::size_t kRecordAlign = 8;
  struct Chunk {
    Chunk* older;
    std::size_t size;
  };

  static std::uintptr_t Aligned(std::uintptr_t at, std::size_t align) {
    return (at + align - 1) & ~static_cast<std::uintptr_t>(align - 1);
  }
  void* Carve(std::size_t bytes, std::size_t align) {
    const std::uintptr_t at = Aligned(next_, align);
    if (at + bytes + hints::kRedZone > end_) return CarveFromNewChunk(bytes, align);
    next_ = at + bytes + hints::kRedZone;
    void* block = reinterpret_cast<void*>(at);
    hints::Taken(block, bytes);
    return block;
  }
  void* CarveFromNewChunk(std::size_t bytes, std::size_t align);
  // The blocks of MakeWithTexts carved one by one, across chunks.
  void* TakeApart(std::size_t recordBytes, const std::size_t (&textBytes)[2],
                  unsigned char* (&texts)[2]);

  Chunk* newest_ = nullptr;
  std::uintptr_t next_ = 0;  // the first free byte of the newest chunk
  std::uintptr_t end_ = 0;
  std::size_t nextChunkSize_ = 0;
};

// An allocator for standard containers that takes their blocks from a store:
// for the large working tables of one task, which then come from the host's
// pages with the rest of the store, and go back with it.
template <typename T>
struct StoreAllocator {
  using value_type = T;
  Store* store;

  explicit StoreAllocator(Store* from) : store(from) {}
  template <typename U>
  StoreAllocator(const StoreAllocator<U>& other) : store(other.store) {}
  T* allocate(std::size_t n) {
    static_assert(alignof(T) <= 8, "a block the store cannot align");
    return static_cast<T*>(store->Take(n * sizeof(T)));
  }
  void deallocate(T* block, std::size_t n) { Store::Give(block, n * sizeof(T)); }
  template <typename U>
  bool operator==(const StoreAllocator<U>& other) const {
    return store == other.store;
  }
  template <typename U>
  bool operator!=(const StoreAllocator<U>& other) const {
    return store != other.store;
  }
};

}  // namespace vardelk
