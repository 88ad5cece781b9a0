#pragma once

#include <cstdint>

#include "support/Limits.h"
#include "support/Store.h"

namespace vardelk {

// Sort comparison: > 0 when the first object sorts after the second, 0 when
// they sort equal, < 0 otherwise.
using TAListSortCompare = int (*)(const void* item1, const void* item2);

// An ordered list of untyped object pointers, doubly linked from its newest
// node, with a 16-bit signed count (at most 32767 elements). Position 0 is the
// element added first. The list owns its nodes, not the objects.
//
// Besides the chain from `last`, the list keeps its oldest node and a cursor at
// the node reached last, so that walking it by position, upwards or downwards,
// costs one step per position. The nodes come from the heap, or from a store
// given before the first element is added.
class AList {
 public:
  struct LObject {
    LObject* next;  // the next older node; null at the oldest
    LObject* prev;  // the next newer node; null at the newest
    void* obj;
  };

  LObject* last;
  std::int16_t count;

 private:
  mutable std::int16_t cursorPos;  // beside count: the list takes 40 bytes

 public:
  AList();
  ~AList();
  AList(const AList&) = delete;
  AList& operator=(const AList&) = delete;

  // The position of the new element; -1 (and nothing added) when the list
  // already holds 32767 elements. Inline: every pin a reader makes is added.
  std::int16_t Add(void* obj) {
    if (count == kMaxListCount) return -1;
    LObject* node = NewNode(last, nullptr, obj);
    if (last != nullptr) {
      last->prev = node;
    } else {
      first = node;
    }
    last = node;
    return count++;
  }
  void Insert(std::int16_t index, void* obj);
  void* Remove(std::int16_t index);
  std::int16_t Remove(void* obj);
  void Pack(void* obj);
  std::int16_t Clear();
  std::int16_t DeleteAll();
  std::int16_t IndexOf(const void* obj) const;
  void Exchange(std::int16_t a, std::int16_t b);
  void Move(std::int16_t NewIndex, std::int16_t CurIndex);
  void Sort(TAListSortCompare Compare);
  void* operator[](std::int16_t Index) const;
  std::int16_t GetCount() const { return count; }

  // The node at a valid position (0 <= index < count).
  LObject* NodeAt(std::int16_t index) const;

  // Takes the nodes from `store` (which must outlive the list) instead of the
  // heap; only while the list is empty.
  void UseStore(Store* store) { store_ = store; }
  // The store the nodes come from; null for the heap.
  Store* NodeStore() const { return store_; }

  // Adds elements at the end of a list, in nodes that the caller carves from
  // the list's store, with each node's links set once: the list holds them
  // all when the appender is done, and not before. Nothing else may change
  // the list meanwhile, and Done comes before the list goes; the caller
  // keeps the count within kMaxListCount.
  class Appender {
   public:
    explicit Appender(AList& list)
        : list_(list),
          newest_(list.last),
          newerSlot_(list.last != nullptr ? &list.last->prev : &list.first),
          count_(list.count) {}
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;

    std::int16_t Count() const { return count_; }
    // Puts obj in `node`, a block of sizeof(LObject) bytes.
    void Add(void* node, void* obj) {
      auto* added = static_cast<LObject*>(node);
      added->next = newest_;
      added->obj = obj;
      *newerSlot_ = added;
      newerSlot_ = &added->prev;
      newest_ = added;
      ++count_;
    }
    // Hands the elements added so far to the list.
    void Done() {
      *newerSlot_ = nullptr;
      list_.last = newest_;
      list_.count = count_;
    }

   private:
    AList& list_;
    LObject* newest_;
    LObject** newerSlot_;  // where the next node is linked as the newer one
    std::int16_t count_;
  };

  // Calls visit(obj) for each element, from position 0 to the last.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const LObject* node = first; node != nullptr; node = node->prev) visit(node->obj);
  }
  // The same, with the stored pointer itself, which visit may change.
  template <typename Visit>
  void ForEachSlot(Visit visit) {
    for (LObject* node = first; node != nullptr; node = node->prev) visit(node->obj);
  }

 private:
  LObject* NewNode(LObject* next, LObject* prev, void* obj) {
    if (store_ == nullptr) return new LObject{next, prev, obj};
    return new (store_->Take(sizeof(LObject))) LObject{next, prev, obj};
  }
  void FreeNode(LObject* node);

  LObject* first;
  mutable LObject* cursor;
  Store* store_;

  void Unlink(LObject* node);
  void ForgetCursor() const;
};

}  // namespace vardelk
