/*
 * Tests for TList: each AddLast hands back a TLink through which that element can later remove
 * itself, during iteration, or after Swap has moved it into another list. The two helpers fill a
 * list in order and copy it out through begin/end, so each check compares plain vectors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "List.h"

namespace {
template <class T>
std::vector<T> Values(const TList<T>& list) {
  std::vector<T> values;
  for (const T& v : list) values.push_back(v);
  return values;
}

// Appends in the order given, so Values on a freshly filled list returns the same sequence.
TList<int>* Filled(TList<int>& list, std::initializer_list<int> values) {
  for (int v : values) list.AddLast(v);
  return &list;
}
}  // namespace

TEST(TList, KeepsTheOrderOfAddition) {
  TList<int> list;
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.begin(), list.end());
  Filled(list, {3, 1, 4, 1, 5});
  EXPECT_FALSE(list.IsEmpty());
  EXPECT_EQ(list.Count(), 5u);
  EXPECT_EQ(list.First(), 3);
  EXPECT_EQ(Values(list), (std::vector<int>{3, 1, 4, 1, 5}));
}

TEST(TList, LinkRemovesItsOwnElementLater) {
  TList<int> list;
  list.AddLast(1);
  TLink<int>* middle = list.AddLast(2);
  TLink<int>* last = list.AddLast(3);
  EXPECT_EQ(middle->Value(), 2);

  middle->Remove();
  EXPECT_EQ(Values(list), (std::vector<int>{1, 3}));
  last->Remove();
  EXPECT_EQ(Values(list), (std::vector<int>{1}));
  list.AddLast(4);
  // Removing 3 left 1 as the only element; 4 landing right after it shows that the list's end
  // moved back to 1.
  EXPECT_EQ(Values(list), (std::vector<int>{1, 4})) << "the last link was mended";
}

TEST(TList, ElementHandedOutMayBeRemovedDuringIteration) {
  struct Case {
    const char* name;
    std::vector<int> removed;  // values removed as they are handed out
    std::vector<int> left;
  };
  const Case cases[] = {
      {"first", {1}, {2, 3, 4, 5}},       {"last", {5}, {1, 2, 3, 4}},
      {"every other", {2, 4}, {1, 3, 5}}, {"neighbours", {2, 3}, {1, 4, 5}},
      {"all", {1, 2, 3, 4, 5}, {}},
  };
  for (const Case& c : cases) {
    TList<int> list;
    Filled(list, {1, 2, 3, 4, 5});
    std::vector<int> visited;
    // The iterator still stands on the element it has just removed and must step on from there. In
    // the "neighbours" case, 2 and then 3 are removed on consecutive steps, yet 4 and 5 are still
    // visited.
    for (auto it = list.begin(); it != list.end(); ++it) {
      visited.push_back(*it);
      if (std::find(c.removed.begin(), c.removed.end(), *it) != c.removed.end()) {
        it.Link()->Remove();
      }
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5}))
        << c.name << ": every element visited once";
    EXPECT_EQ(Values(list), c.left) << c.name;
    EXPECT_EQ(list.Count(), c.left.size()) << c.name;
    EXPECT_EQ(list.IsEmpty(), c.left.empty()) << c.name;
  }
}

TEST(TList, SwapExchangesContentsAndTheLinksFollow) {
  TList<int> a, b;
  a.AddLast(1);
  TLink<int>* two = a.AddLast(2);
  TLink<int>* nine = b.AddLast(9);

  a.Swap(b);
  EXPECT_EQ(Values(a), (std::vector<int>{9}));
  EXPECT_EQ(Values(b), (std::vector<int>{1, 2}));

  // Links now belong to the other list: removal must update that one.
  two->Remove();
  // After the swap, nine sits in a, so removing it must leave a empty with a count of 0.
  nine->Remove();
  EXPECT_EQ(Values(b), (std::vector<int>{1}));
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.Count(), 0u);
  a.AddLast(7);
  b.AddLast(8);
  EXPECT_EQ(Values(a), (std::vector<int>{7}));
  EXPECT_EQ(Values(b), (std::vector<int>{1, 8}));

  TList<int> empty;
  // Swapping with an empty list leaves b empty and usable.
  empty.Swap(b);
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(Values(empty), (std::vector<int>{1, 8}));
}

TEST(TList, ClearReleasesEveryValue) {
  auto shared = std::make_shared<int>(5);
  TList<std::shared_ptr<int>> list;
  for (int i = 0; i < 4; ++i) list.AddLast(shared);
  // 5 is shared itself plus the four copies held by the list.
  EXPECT_EQ(shared.use_count(), 5);
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(shared.use_count(), 1);

  list.AddLast(shared);
  EXPECT_EQ(list.Count(), 1u) << "the list is usable after a clear";
  {
    TList<std::shared_ptr<int>> dying;
    dying.AddLast(shared);
    // 3 counts shared, the copy in list and the copy in dying.
    EXPECT_EQ(shared.use_count(), 3);
  }
  EXPECT_EQ(shared.use_count(), 2) << "destroying a list releases its values";
}
