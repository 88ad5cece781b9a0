#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "support/CheckerHints.h"

namespace vardelk {

// Memory that one owner holds for its many small records, list nodes and
// texts: blocks are carved from chunks that the store takes from the host's
// pages, and every chunk goes back when the store is destroyed. Records are
// carved upwards from the start of the newest chunk, texts downwards from its
// end, so that a text, on no boundary, leaves no padding before the next
// record. Giving a block back costs nothing: its bytes stay unused until then.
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
  void* Take(std::size_t bytes) {
    const std::size_t span = RecordSpan(bytes);
    if (span > Room()) NewChunk(span);
    void* block = reinterpret_cast<void*>(next_);
    next_ += span;
    hints::Taken(block, bytes);
    return block;
  }
  // A block of `bytes` bytes (at least 1) for text, on no particular boundary.
  unsigned char* TakeText(std::size_t bytes) {
    if (bytes + hints::kRedZone > Room()) NewChunk(bytes + hints::kRedZone);
    top_ -= bytes + hints::kRedZone;
    auto* block = reinterpret_cast<unsigned char*>(top_);
    hints::Taken(block, bytes);
    return block;
  }
  // Lets the host take back the unused room of the newest chunk; the store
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
  // The blocks of records that come together, of the sizes recordBytes, and
  // of their texts, of the sizes textBytes (none, and a null pointer, for a
  // size of 0), each announced as by Take and TakeText, but carved with one
  // look at the room. The records lie one after the other, and so do the
  // texts, in order; false when the room was short and they were carved one
  // by one, maybe from two chunks.
  template <std::size_t R, std::size_t N>
  bool TakeTogether(const std::size_t (&recordBytes)[R], void* (&records)[R],
                    const std::size_t (&textBytes)[N], unsigned char* (&texts)[N]) {
    std::size_t textSpan = 0;
    for (std::size_t k = 0; k < N; ++k) textSpan += TextSpan(textBytes[k]);
    return TakeTogether<false>(recordBytes, records, textBytes, texts, textSpan);
  }
  // The same for texts that are all at least 1 byte long, which spares the
  // tests for the empty ones.
  template <std::size_t R, std::size_t N>
  bool TakeWithTexts(const std::size_t (&recordBytes)[R], void* (&records)[R],
                     const std::size_t (&textBytes)[N], unsigned char* (&texts)[N]) {
    std::size_t textSpan = N * hints::kRedZone;
    for (std::size_t k = 0; k < N; ++k) textSpan += textBytes[k];
    return TakeTogether<true>(recordBytes, records, textBytes, texts, textSpan);
  }
  // Whether texts carved together (where TakeTogether or TakeWithTexts
  // returns true) lie back to back, each from the byte after the last of the
  // one before, so that one copy may fill them all; not where a memory
  // checker keeps the bytes after each block unaddressable.
  static constexpr bool kTextsAdjoin = hints::kRedZone == 0;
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
  static_assert(sizeof(Chunk) % kRecordAlign == 0, "records start aligned");

  // TakeTogether with the room its texts take, red zones included, knowing
  // whether none of them is empty.
  template <bool kNoneEmpty, std::size_t R, std::size_t N>
  bool TakeTogether(const std::size_t (&recordBytes)[R], void* (&records)[R],
                    const std::size_t (&textBytes)[N], unsigned char* (&texts)[N],
                    std::size_t textSpan) {
    std::size_t recordSpan = 0;
    for (std::size_t k = 0; k < R; ++k) recordSpan += RecordSpan(recordBytes[k]);
    if (recordSpan + textSpan > Room()) {
      TakeApart(recordBytes, records, textBytes, texts);
      return false;
    }
    for (std::size_t k = 0; k < R; ++k) {
      records[k] = reinterpret_cast<void*>(next_);
      hints::Taken(records[k], recordBytes[k]);
      next_ += RecordSpan(recordBytes[k]);
    }
    top_ -= textSpan;
    std::uintptr_t at = top_;
    for (std::size_t k = 0; k < N; ++k) {
      const bool empty = !kNoneEmpty && textBytes[k] == 0;
      texts[k] = empty ? nullptr : reinterpret_cast<unsigned char*>(at);
      if (!empty) hints::Taken(texts[k], textBytes[k]);
      at += empty ? 0 : textBytes[k] + hints::kRedZone;
    }
    return true;
  }

  // What a block takes of the room, its red zone included; a record's keeps
  // the next record aligned.
  static constexpr std::size_t RecordSpan(std::size_t bytes) {
    return (bytes + hints::kRedZone + kRecordAlign - 1) & ~(kRecordAlign - 1);
  }
  static constexpr std::size_t TextSpan(std::size_t bytes) {
    return bytes > 0 ? bytes + hints::kRedZone : 0;
  }
  std::size_t Room() const { return top_ - next_; }
  // Makes a new chunk, with room for at least `span` bytes, the newest.
  void NewChunk(std::size_t span);
  // The blocks of TakeTogether carved one by one, across chunks.
  template <std::size_t R, std::size_t N>
  void TakeApart(const std::size_t (&recordBytes)[R], void* (&records)[R],
                 const std::size_t (&textBytes)[N], unsigned char* (&texts)[N]) {
    for (std::size_t k = 0; k < R; ++k) records[k] = Take(recordBytes[k]);
    for (std::size_t k = N; k-- > 0;)
      texts[k] = textBytes[k] > 0 ? TakeText(textBytes[k]) : nullptr;
  }

  Chunk* newest_ = nullptr;
  // The room of the newest chunk: from the first byte after its records
  // (always aligned for a record) to the first byte of its texts.
  std::uintptr_t next_ = 0;
  std::uintptr_t top_ = 0;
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
