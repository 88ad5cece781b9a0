/*
 * These tests drive AList, a counted, doubly linked list of untyped pointers addressed by 16-bit
 * positions, mostly with the addresses of a small static array as its elements. The fixed
 * scenarios change a list and then look at it in two ways: ExpectChain follows the node links
 * directly, while Elements reads through the index operator. The sort tests also look at gCalls, a
 * shared log the comparison functions append to, so it has to be cleared before a sort whose calls
 * are checked. The last test applies random operations to a list and to a plain vector and
 * requires the two to agree after each step.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "support/AList.h"
#include "support/Limits.h"
#include "support/Store.h"

namespace vardelk {
namespace {

// Objects to store: their addresses are all that matters to the list.
int gItems[8];
// Valid for 0 to 7 only; a test that needs more elements reduces its counter modulo 8 and so
// stores the same addresses repeatedly.
void* Item(int i) { return &gItems[i]; }

// The list's elements read by position, upwards.
std::vector<void*> Elements(const AList& list) {
  std::vector<void*> out;
  for (std::int16_t i = 0; i < list.GetCount(); ++i) out.push_back(list[i]);
  return out;
}

// The chain from `last` along `next` has `count` nodes, `prev` is its exact
// reverse, and it holds `expected` from the newest node down.
void ExpectChain(const AList& list, const std::vector<void*>& expected) {
  // A failed ASSERT returns from this helper alone, so the calling test carries on after the
  // failure is recorded.
  ASSERT_EQ(list.count, static_cast<std::int16_t>(expected.size()));
  ASSERT_EQ(list.last == nullptr, expected.empty());
  // The node visited just before the current one. It starts as null because the newest node has
  // nothing newer for its prev to point at.
  const AList::LObject* newer = nullptr;
  // The walk goes from newest to oldest, so expected is read backwards: with three elements, the
  // first node is compared with expected[2] and the last with expected[0].
  std::size_t pos = expected.size();
  for (const AList::LObject* node = list.last; node != nullptr; node = node->next) {
    // This has to come before the decrement, since pos is unsigned and would wrap at zero. It also
    // ends the walk if the links form a loop.
    ASSERT_GT(pos, 0u) << "chain longer than count";
    --pos;
    ASSERT_EQ(node->prev, newer);
    ASSERT_EQ(node->obj, expected[pos]) << "position " << pos;
    newer = node;
  }
  ASSERT_EQ(pos, 0u) << "chain shorter than count";
}

// A list holding items 0 .. n-1.
void Fill(AList& list, int n) {
  // On an empty list this puts Item(i) at position i, which the tests rely on when they name the
  // expected elements. n may be at most 8.
  for (int i = 0; i < n; ++i) list.Add(Item(i));
}

TEST(AListTest, AddReturnsThePositionAndPositionZeroIsTheOldest) {
  AList list;
  EXPECT_EQ(list.Add(Item(0)), 0);
  EXPECT_EQ(list.Add(Item(1)), 1);
  EXPECT_EQ(list.Add(Item(2)), 2);
  EXPECT_EQ(list[0], Item(0));
  EXPECT_EQ(list[2], Item(2));
  ExpectChain(list, {Item(0), Item(1), Item(2)});
}

TEST(AListTest, OutOfRangePositionsGiveNullAndChangeNothing) {
  AList list;
  EXPECT_EQ(list[0], nullptr);
  // The cast selects removal by position. A plain 0 converts equally well to a 16-bit integer or
  // to a null pointer, so the call would be ambiguous with the overload that takes an object.
  EXPECT_EQ(list.Remove(static_cast<std::int16_t>(0)), nullptr);
  Fill(list, 3);
  // The list holds positions 0 to 2, so 3, equal to the count, is the first one past the end.
  EXPECT_EQ(list[3], nullptr);
  EXPECT_EQ(list[-1], nullptr);
  EXPECT_EQ(list.Remove(static_cast<std::int16_t>(3)), nullptr);
  EXPECT_EQ(list.Remove(static_cast<std::int16_t>(-1)), nullptr);
  ExpectChain(list, {Item(0), Item(1), Item(2)});
}

TEST(AListTest, RemovingTheOnlyElementEmptiesTheList) {
  AList list;
  list.Add(Item(0));
  EXPECT_EQ(list.Remove(static_cast<std::int16_t>(0)), Item(0));
  EXPECT_EQ(list.count, 0);
  // The head link has to go back to null along with the count; the next Add then starts a new
  // chain at position 0 instead of linking to the removed node.
  EXPECT_EQ(list.last, nullptr);
  EXPECT_EQ(list.Add(Item(1)), 0);
  ExpectChain(list, {Item(1)});
}

TEST(AListTest, RemoveByPositionAtEveryKindOfNode) {
  // The newest, the oldest and one in between.
  const struct {
    std::int16_t index;
    std::vector<void*> left;
  } cases[] = {
      {3, {Item(0), Item(1), Item(2)}},
      {0, {Item(1), Item(2), Item(3)}},
      {2, {Item(0), Item(1), Item(3)}},
  };
  for (const auto& c : cases) {
    AList list;
    Fill(list, 4);
    // Fill put Item(i) at position i, so the position removed also names the object that has to
    // come back.
    EXPECT_EQ(list.Remove(c.index), Item(c.index));
    ExpectChain(list, c.left);
    EXPECT_EQ(Elements(list), c.left) << "index " << c.index;
  }
}

// Item(7) stands at positions 1 and 3. Removing it by pointer reports 3 and takes only that copy,
// so the search afterwards finds the one at 1. An object that is not in the list gives -1.
TEST(AListTest, RemoveByPointerTakesTheHighestPosition) {
  AList list;
  list.Add(Item(0));
  list.Add(Item(7));
  list.Add(Item(2));
  list.Add(Item(7));
  list.Add(Item(4));
  EXPECT_EQ(list.Remove(Item(7)), 3);
  EXPECT_EQ(list.IndexOf(Item(7)), 1);
  ExpectChain(list, {Item(0), Item(7), Item(2), Item(4)});
  EXPECT_EQ(list.Remove(Item(5)), -1);
  AList empty;
  EXPECT_EQ(empty.Remove(Item(0)), -1);
  EXPECT_EQ(empty.IndexOf(Item(0)), -1);
}

TEST(AListTest, NullIsAnElementLikeAnyOther) {
  AList list;
  list.Add(nullptr);
  list.Add(Item(1));
  EXPECT_EQ(list.IndexOf(nullptr), 0);
  // A stored null is matched by value like other pointers, so the result is its position 0 and not
  // the -1 that means "not found".
  EXPECT_EQ(list.Remove(static_cast<void*>(nullptr)), 0);
  ExpectChain(list, {Item(1)});
}

// A negative position inserts at the front and one beyond the count at the end. A position in
// range puts the new element before the one that stood there: inserting at 2 moves Item(1) from
// position 2 to 3.
TEST(AListTest, InsertClampsItsPosition) {
  AList list;
  Fill(list, 3);
  list.Insert(-5, Item(5));
  ExpectChain(list, {Item(5), Item(0), Item(1), Item(2)});
  list.Insert(static_cast<std::int16_t>(list.count + 10), Item(6));
  ExpectChain(list, {Item(5), Item(0), Item(1), Item(2), Item(6)});
  list.Insert(2, Item(7));
  ExpectChain(list, {Item(5), Item(0), Item(7), Item(1), Item(2), Item(6)});
  EXPECT_EQ(Elements(list),
            (std::vector<void*>{Item(5), Item(0), Item(7), Item(1), Item(2), Item(6)}));
}

TEST(AListTest, PackRemovesEveryCopy) {
  AList list;
  // The copies of Item(3) stand at 0, 2, 4 and 5, which covers the oldest node, the newest node
  // and two neighbours in a row.
  for (int i : {3, 1, 3, 2, 3, 3}) list.Add(Item(i));
  list.Pack(Item(3));
  ExpectChain(list, {Item(1), Item(2)});
  EXPECT_EQ(Elements(list), (std::vector<void*>{Item(1), Item(2)}));
  // Packing away the remaining two elements empties the list through Pack alone; the Add below
  // shows that positions start again at 0.
  list.Pack(Item(1));
  list.Pack(Item(2));
  ExpectChain(list, {});
  EXPECT_EQ(list.Add(Item(0)), 0);
  EXPECT_EQ(list[0], Item(0));
}

TEST(AListTest, ExchangeIgnoresEqualAndOutOfRangePositions) {
  AList list;
  Fill(list, 4);
  list.Exchange(2, 2);
  // With four elements, position 4 is just out of range. One bad position is enough to make the
  // whole exchange do nothing.
  list.Exchange(0, 4);
  list.Exchange(-1, 1);
  ExpectChain(list, {Item(0), Item(1), Item(2), Item(3)});
  list.Exchange(3, 0);
  ExpectChain(list, {Item(3), Item(1), Item(2), Item(0)});
}

TEST(AListTest, MoveTakesTheTargetFirst) {
  AList list;
  Fill(list, 5);
  list.Move(0, 4);
  ExpectChain(list, {Item(4), Item(0), Item(1), Item(2), Item(3)});
  // The target position counts in the list as it is once the element has been taken out. Taking
  // Item(4) from position 0 leaves 0, 1, 2, 3, and inserting it at 3 puts it before Item(3).
  list.Move(3, 0);
  ExpectChain(list, {Item(0), Item(1), Item(2), Item(4), Item(3)});
  list.Move(2, 2);
  ExpectChain(list, {Item(0), Item(1), Item(2), Item(4), Item(3)});

  AList other;
  Fill(other, 5);
  // A source position out of range still inserts: there is no element to take, so a null goes in
  // at the target and the list grows from five elements to six.
  other.Move(1, 9);
  ExpectChain(other, {Item(0), nullptr, Item(1), Item(2), Item(3), Item(4)});
}

TEST(AListTest, ClearCountsTheElementsAndLeavesTheObjects) {
  AList list;
  Fill(list, 4);
  gItems[2] = 42;
  // The result is the number of elements dropped, so a second call on the now empty list gives 0.
  EXPECT_EQ(list.Clear(), 4);
  EXPECT_EQ(list.Clear(), 0);
  EXPECT_EQ(gItems[2], 42);
  ExpectChain(list, {});
  EXPECT_EQ(list.Add(Item(1)), 0);
  EXPECT_EQ(list[0], Item(1));
}

TEST(AListTest, DeleteAllReleasesEachDistinctObjectOnce) {
  AList list;
  // DeleteAll releases this block, so the test must not free it itself. It is added three times,
  // and a second release of the same address would be a double free.
  void* shared = ::operator new(16);
  list.Add(shared);
  list.Add(nullptr);
  list.Add(shared);
  list.Add(shared);
  // Three entries for one block plus a null count as one release: the result is the number of
  // distinct non-null objects, not of elements.
  EXPECT_EQ(list.DeleteAll(), 1);
  ExpectChain(list, {});

  AList several;
  void* a = ::operator new(8);
  void* b = ::operator new(8);
  void* c = ::operator new(8);
  // The copies are interleaved, so recognising duplicates cannot depend on their being neighbours.
  // Six entries name three blocks.
  for (void* p : {a, b, a, c, b, a}) several.Add(p);
  EXPECT_EQ(several.DeleteAll(), 3);
  ExpectChain(several, {});
  EXPECT_EQ(several.DeleteAll(), 0);
}

// An appender links nodes it is given at the end of an empty list and of
// one with elements, which the list then walks and changes as any other.
TEST(AListTest, AnAppenderAddsAtTheEndInTheCallersNodes) {
  // Declared outside the loop so that it outlives each list whose nodes lie in its memory.
  Store store;
  for (int already = 0; already <= 2; ++already) {
    AList list;
    list.UseStore(&store);
    std::vector<void*> expected;
    for (int i = 0; i < already; ++i) {
      list.Add(Item(i));
      expected.push_back(Item(i));
    }
    list[0];  // a cursor that appending must leave valid
    AList::Appender appender(list);
    for (int i = already; i < already + 3; ++i) {
      // The appender gets raw memory of exactly one node's size and makes it the next node; the
      // caller supplies the storage for each element.
      appender.Add(store.Take(sizeof(AList::LObject)), Item(i));
      expected.push_back(Item(i));
    }
    // The count includes the elements the list held before the appender was made.
    EXPECT_EQ(appender.Count(), already + 3);
    // The list is read again only after Done, once the appended nodes and the count are handed
    // over to it.
    appender.Done();
    ExpectChain(list, expected);
    EXPECT_EQ(list[1], Item(1));
    list.Insert(1, Item(7));
    list.Remove(static_cast<std::int16_t>(0));
    EXPECT_EQ(Elements(list)[0], Item(7));
    // One insert and one removal cancel out, so the count is still already + 3, and that is the
    // position the new element gets.
    EXPECT_EQ(list.Add(Item(6)), already + 3);
  }
  AList none;
  AList::Appender nothing(none);
  // Finishing without having added a node leaves an empty list empty.
  nothing.Done();
  ExpectChain(none, {});
}

TEST(AListTest, AFullListTakesNoMoreElements) {
  AList list;
  for (int i = 0; i < kMaxListCount; ++i) ASSERT_EQ(list.Add(Item(i % 8)), i);
  // A full list refuses an Add with -1 and ignores an Insert without reporting it. The inserted
  // value is null, which is stored nowhere else here, so the IndexOf below proves that it did not
  // get in.
  EXPECT_EQ(list.Add(Item(0)), -1);
  list.Insert(0, nullptr);
  EXPECT_EQ(list.count, kMaxListCount);
  EXPECT_EQ(list[0], Item(0));
  EXPECT_EQ(list[kMaxListCount - 1], Item((kMaxListCount - 1) % 8));
  EXPECT_EQ(list.IndexOf(nullptr), -1);
  EXPECT_EQ(list.Clear(), kMaxListCount);
}

// Sorting ints stored by address; every call is recorded as the pair of
// values compared.
std::vector<std::pair<int, int>> gCalls;

// A null element counts as -1.
int ValueOf(const void* item) { return item == nullptr ? -1 : *static_cast<const int*>(item); }

int CompareInts(const void* item1, const void* item2) {
  const int a = ValueOf(item1);
  const int b = ValueOf(item2);
  // The values are logged in argument order, so a test can tell a comparison of 3 with 1 from one
  // of 1 with 3.
  gCalls.emplace_back(a, b);
  return a > b ? 1 : (a < b ? -1 : 0);
}

// Orders by the tens only, so 10 and 11 sort equal.
int CompareTens(const void* item1, const void* item2) {
  const int a = *static_cast<const int*>(item1) / 10;
  const int b = *static_cast<const int*>(item2) / 10;
  // What is logged is the tens, not the values, so 10 and 11 both appear as 1.
  gCalls.emplace_back(a, b);
  return a - b;
}

// Dereferences each element, so it is only for lists without nulls, unlike ValueOf.
std::vector<int> Values(const AList& list) {
  std::vector<int> out;
  for (void* p : Elements(list)) out.push_back(*static_cast<int*>(p));
  return out;
}

TEST(AListSortTest, SmallListsCallNothing) {
  gCalls.clear();
  AList empty;
  empty.Sort(CompareInts);
  int one = 1;
  AList single;
  single.Add(&one);
  single.Sort(CompareInts);
  EXPECT_TRUE(gCalls.empty());
  EXPECT_EQ(single[0], &one);
}

// Each position is compared with all later ones, and a swap takes effect at once. For 3, 1, 2:
// comparing 3 with 1 swaps them to 1, 3, 2; then 1 and 2 stay; then 3 and 2 swap. The next call
// therefore sees the moved elements, and n elements always take n(n-1)/2 calls, 3 for three and 6
// for four.
TEST(AListSortTest, ComparesEveryPairInOrderAsTheElementsStand) {
  const struct {
    std::vector<int> input;
    std::vector<std::pair<int, int>> calls;
    std::vector<int> sorted;
  } cases[] = {
      {{3, 1, 2}, {{3, 1}, {1, 2}, {3, 2}}, {1, 2, 3}},
      {{1, 2, 3}, {{1, 2}, {1, 3}, {2, 3}}, {1, 2, 3}},
      {{4, 3, 2, 1}, {{4, 3}, {3, 2}, {2, 1}, {4, 3}, {3, 2}, {4, 3}}, {1, 2, 3, 4}},
      {{2, 4, 1, 3}, {{2, 4}, {2, 1}, {1, 3}, {4, 2}, {2, 3}, {4, 3}}, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    // The list stores addresses inside this vector, so it must not be resized or destroyed while
    // the list is in use.
    std::vector<int> values = c.input;
    AList list;
    for (int& v : values) list.Add(&v);
    gCalls.clear();
    list.Sort(CompareInts);
    EXPECT_EQ(gCalls, c.calls);
    const std::size_t n = values.size();
    EXPECT_EQ(gCalls.size(), n * (n - 1) / 2);
    EXPECT_EQ(Values(list), c.sorted);
  }
}

TEST(AListSortTest, EqualElementsAreNotKeptInOrder) {
  // 10 and 11 sort equal, 5 before both: 5 comes first and the two equal ones
  // end up swapped.
  int values[] = {10, 11, 5};
  AList list;
  for (int& v : values) list.Add(&v);
  gCalls.clear();
  // Comparing 10 with 11 changes nothing, 10 with 5 swaps the first and last elements to give 5,
  // 11, 10, and 11 with 10 is again a tie that stays as it is.
  list.Sort(CompareTens);
  EXPECT_EQ(gCalls.size(), 3u);
  EXPECT_EQ(Values(list), (std::vector<int>{5, 11, 10}));
}

TEST(AListSortTest, SortsByPositionAfterInsertsAndRemoves) {
  int values[] = {5, 9, 1, 7, 3, 8};
  AList list;
  list.Add(&values[0]);
  list.Add(&values[1]);
  // Inserting out of order makes the chain differ from the order in which elements were added. The
  // steps give 1, 5, 9, then 1, 7, 5, 9, then 1, 7, 8, 5, 9, 3, and removing position 4 takes out
  // the 9.
  list.Insert(0, &values[2]);
  list.Insert(1, &values[3]);
  list.Add(&values[4]);
  list.Insert(2, &values[5]);
  list.Remove(static_cast<std::int16_t>(4));
  ASSERT_EQ(Values(list), (std::vector<int>{1, 7, 8, 5, 3}));
  list.Sort(CompareInts);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 5, 7, 8}));
  std::vector<void*> expected;
  for (void* p : Elements(list)) expected.push_back(p);
  ExpectChain(list, expected);
}

// The reference behaviour of the exchange sort on a vector.
void ModelSort(std::vector<void*>& model) {
  // Written as p + 1 < size because size - 1 would wrap around on an empty vector.
  for (std::size_t p = 0; p + 1 < model.size(); ++p) {
    for (std::size_t q = p + 1; q < model.size(); ++q) {
      if (ValueOf(model[p]) > ValueOf(model[q])) {
        std::swap(model[p], model[q]);
      }
    }
  }
}

// Searches downwards because IndexOf and removal by pointer both choose the highest position. The
// counter is signed so that it can pass 0 and end the loop.
int ModelHighest(const std::vector<void*>& model, void* obj) {
  for (int i = static_cast<int>(model.size()) - 1; i >= 0; --i) {
    if (model[static_cast<std::size_t>(i)] == obj) return i;
  }
  return -1;
}

// Random operations against a vector, with the list read after each one in
// both directions and at random positions.
TEST(AListModelTest, RandomOperationsMatchAVector) {
  // This gives 0, 5, 2, 7, 4, 1, 6, 3: each value once, in an order unlike that of the addresses.
  // Only copies of the same address compare equal, so the sorted result is unambiguous.
  for (int i = 0; i < 8; ++i) gItems[i] = (i * 5) % 8;
  // A fixed seed makes a failing step repeatable.
  std::mt19937 rng(20240611);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  AList list;
  std::vector<void*> model;
  for (int step = 0; step < 6000; ++step) {
    const int size = static_cast<int>(model.size());
    void* obj = pick(0, 8) == 8 ? nullptr : Item(pick(0, 7));
    // Adding and inserting come up more often than removing, so the list
    // grows to a few hundred elements.
    const int op = size < 5 ? pick(0, 1) : pick(0, 11);
    switch (op) {
      case 0:
      case 10: {
        ASSERT_EQ(list.Add(obj), size);
        model.push_back(obj);
        break;
      }
      case 1:
      case 11: {
        // Reaches two past either end, so the clamping is exercised too; the model has to be given
        // the clamped position because a vector accepts no other.
        const int index = pick(-2, size + 2);
        list.Insert(static_cast<std::int16_t>(index), obj);
        const int at = index < 0 ? 0 : (index > size ? size : index);
        model.insert(model.begin() + at, obj);
        break;
      }
      case 2: {
        // Both -1 and size are invalid positions, for which the list must return null and stay
        // unchanged.
        const int index = pick(-1, size);
        void* removed = list.Remove(static_cast<std::int16_t>(index));
        if (index < 0 || index >= size) {
          ASSERT_EQ(removed, nullptr);
        } else {
          ASSERT_EQ(removed, model[static_cast<std::size_t>(index)]);
          model.erase(model.begin() + index);
        }
        break;
      }
      case 3: {
        const int expected = ModelHighest(model, obj);
        ASSERT_EQ(list.Remove(obj), expected);
        if (expected >= 0) model.erase(model.begin() + expected);
        break;
      }
      case 4: {
        // Acts on only one draw in four, since packing takes out all copies of an object at once
        // and would keep the list short.
        if (pick(0, 3) != 0) break;
        list.Pack(obj);
        std::vector<void*> kept;
        for (void* p : model) {
          if (p != obj) kept.push_back(p);
        }
        model = kept;
        break;
      }
      case 5: {
        const int a = pick(-1, size);
        const int b = pick(-1, size);
        list.Exchange(static_cast<std::int16_t>(a), static_cast<std::int16_t>(b));
        if (a >= 0 && b >= 0 && a < size && b < size) {
          std::swap(model[static_cast<std::size_t>(a)], model[static_cast<std::size_t>(b)]);
        }
        break;
      }
      case 6: {
        const int to = pick(-1, size);
        // The range is never empty: with fewer than five elements only adding and inserting are
        // drawn.
        const int from = pick(0, size - 1);
        list.Move(static_cast<std::int16_t>(to), static_cast<std::int16_t>(from));
        if (to != from) {
          void* moved = model[static_cast<std::size_t>(from)];
          model.erase(model.begin() + from);
          // After the erase the vector has size - 1 elements, so the last valid insertion point is
          // size - 1. With five elements, moving position 1 to 5 inserts at 4, the end.
          const int at = to < 0 ? 0 : (to > size - 1 ? size - 1 : to);
          model.insert(model.begin() + at, moved);
        }
        break;
      }
      case 7: {
        if (pick(0, 5) != 0) break;
        list.Sort(CompareInts);
        ModelSort(model);
        break;
      }
      case 8: {
        ASSERT_EQ(list.IndexOf(obj), ModelHighest(model, obj));
        break;
      }
      case 9: {
        // Jumps between arbitrary positions, where the reads after each step go only one position
        // at a time.
        for (int k = 0; k < 20; ++k) {
          const int index = pick(-1, size);
          void* expected =
              index >= 0 && index < size ? model[static_cast<std::size_t>(index)] : nullptr;
          ASSERT_EQ(list[static_cast<std::int16_t>(index)], expected) << "index " << index;
        }
        break;
      }
    }
    ASSERT_EQ(list.GetCount(), static_cast<std::int16_t>(model.size())) << "step " << step;
    ASSERT_EQ(Elements(list), model) << "step " << step;
    for (int i = static_cast<int>(model.size()) - 1; i >= 0; --i) {
      ASSERT_EQ(list[static_cast<std::int16_t>(i)], model[static_cast<std::size_t>(i)]);
    }
    if (step % 100 == 0) ExpectChain(list, model);
  }
  ExpectChain(list, model);
}

}  // namespace
}  // namespace vardelk
