#include "support/AList.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "support/Limits.h"
#include "support/Store.h"

namespace vardelk {

namespace {

int Distance(int from, int to) { return std::abs(to - from); }

// The node reached from `node` at position `from` by walking to position `to`:
// towards newer nodes along `prev`, towards older ones along `next`.
AList::LObject* Walk(AList::LObject* node, int from, int to) {
  for (; from < to; ++from) node = node->prev;
  for (; from > to; --from) node = node->next;
  return node;
}

}  // namespace

AList::AList()
    : last(nullptr), count(0), cursorPos(0), first(nullptr), cursor(nullptr), store_(nullptr) {}

void AList::FreeNode(LObject* node) {
  if (store_ == nullptr) {
    delete node;
  } else {
    Store::Give(node, sizeof(LObject));
  }
}

AList::~AList() { Clear(); }

void AList::ForgetCursor() const {
  cursor = nullptr;
  cursorPos = 0;
}

AList::LObject* AList::NodeAt(std::int16_t index) const {
  const int top = count - 1;
  LObject* start = first;
  int from = 0;
  int best = index;
  if (Distance(top, index) < best) {
    start = last;
    from = top;
    best = Distance(top, index);
  }
  if (cursor != nullptr && Distance(cursorPos, index) < best) {
    start = cursor;
    from = cursorPos;
  }
  cursor = Walk(start, from, index);
  cursorPos = index;
  return cursor;
}

void* AList::operator[](std::int16_t Index) const {
  if (Index < 0 || Index >= count) return nullptr;
  return NodeAt(Index)->obj;
}

// Appending moves no element, so the cursor stays valid.

void AList::Insert(std::int16_t index, void* obj) {
  if (count == kMaxListCount) return;
  if (index < 0) index = 0;
  if (index >= count) {
    Add(obj);
    return;
  }
  // The new node goes between the node now at `index` and its older neighbour.
  LObject* above = NodeAt(index);
  LObject* node = NewNode(above->next, above, obj);
  if (above->next != nullptr) {
    above->next->prev = node;
  } else {
    first = node;
  }
  above->next = node;
  ++count;
  cursor = node;
  cursorPos = index;
}

// Unlinks and frees the node; the caller fixes the cursor.
void AList::Unlink(LObject* node) {
  if (node->prev != nullptr) {
    node->prev->next = node->next;
  } else {
    last = node->next;
  }
  if (node->next != nullptr) {
    node->next->prev = node->prev;
  } else {
    first = node->prev;
  }
  if (cursor == node) ForgetCursor();
  FreeNode(node);
  --count;
}

// Removes the node at `index`, leaving the cursor on a neighbour so that a run
// of removals at neighbouring positions stays cheap.
void* AList::Remove(std::int16_t index) {
  if (index < 0 || index >= count) return nullptr;
  LObject* node = NodeAt(index);
  void* obj = node->obj;
  LObject* newer = node->prev;
  LObject* older = node->next;
  Unlink(node);
  if (newer != nullptr) {
    cursor = newer;
    cursorPos = index;
  } else if (older != nullptr) {
    cursor = older;
    cursorPos = static_cast<std::int16_t>(index - 1);
  }
  return obj;
}

std::int16_t AList::Remove(void* obj) {
  std::int16_t pos = static_cast<std::int16_t>(count - 1);
  for (LObject* node = last; node != nullptr; node = node->next, --pos) {
    if (node->obj != obj) continue;
    // From the cursor the removal finds the node without another walk.
    cursor = node;
    cursorPos = pos;
    Remove(pos);
    return pos;
  }
  return -1;
}

void AList::Pack(void* obj) {
  LObject* node = last;
  while (node != nullptr) {
    LObject* older = node->next;
    if (node->obj == obj) Unlink(node);
    node = older;
  }
  ForgetCursor();
}

std::int16_t AList::Clear() {
  const std::int16_t removed = count;
  while (last != nullptr) {
    LObject* older = last->next;
    FreeNode(last);
    last = older;
  }
  first = nullptr;
  count = 0;
  ForgetCursor();
  return removed;
}

// Each distinct object is released once; null entries release nothing. The
// objects' types are unknown here, so no destructor runs.
std::int16_t AList::DeleteAll() {
  std::vector<void*> objects;
  objects.reserve(static_cast<std::size_t>(count));
  for (LObject* node = last; node != nullptr; node = node->next) objects.push_back(node->obj);
  std::sort(objects.begin(), objects.end(), std::less<void*>());
  objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
  std::int16_t released = 0;
  for (void* p : objects) {
    if (p == nullptr) continue;
    ::operator delete(p);
    ++released;
  }
  Clear();
  return released;
}

std::int16_t AList::IndexOf(const void* obj) const {
  std::int16_t pos = static_cast<std::int16_t>(count - 1);
  for (const LObject* node = last; node != nullptr; node = node->next, --pos) {
    if (node->obj == obj) return pos;
  }
  return -1;
}

void AList::Exchange(std::int16_t a, std::int16_t b) {
  if (a < 0 || b < 0 || a >= count || b >= count || a == b) return;
  LObject* nodeA = NodeAt(a);
  LObject* nodeB = NodeAt(b);
  std::swap(nodeA->obj, nodeB->obj);
}

// The target position comes first; it counts in the list without the moved
// element. An out-of-range CurIndex removes nothing and inserts null.
void AList::Move(std::int16_t NewIndex, std::int16_t CurIndex) {
  if (NewIndex == CurIndex) return;
  void* obj = Remove(CurIndex);
  Insert(NewIndex, obj);
}

// An exchange sort: every pair p < q is compared once, in increasing order of
// p and then q, with the elements as they stand at that moment, and exchanged
// when the first sorts after the second. It runs over the pointers gathered in
// position order and writes them back into the nodes, which stay in place.
void AList::Sort(TAListSortCompare Compare) {
  if (count <= 1) return;
  std::vector<void*> objects;
  objects.reserve(static_cast<std::size_t>(count));
  for (LObject* node = first; node != nullptr; node = node->prev) objects.push_back(node->obj);
  const std::size_t n = objects.size();
  for (std::size_t p = 0; p + 1 < n; ++p) {
    for (std::size_t q = p + 1; q < n; ++q) {
      if (Compare(objects[p], objects[q]) > 0) std::swap(objects[p], objects[q]);
    }
  }
  std::size_t i = 0;
  for (LObject* node = first; node != nullptr; node = node->prev) node->obj = objects[i++];
}

}  // namespace vardelk
