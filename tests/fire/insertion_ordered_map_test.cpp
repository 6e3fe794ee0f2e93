// The fire grid's map: walked in the order keys were first inserted (a run's fire depends on
// it), one entry per key, and cleared for reuse.
#include "fire/insertion_ordered_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace ember {
namespace {

template <class T>
std::vector<std::int32_t> KeysInWalkOrder(const InsertionOrderedMap<T>& map) {
  std::vector<std::int32_t> keys;
  for (const auto& entry : map) keys.push_back(entry.key);
  return keys;
}

TEST(InsertionOrderedMap, WalksInInsertionOrderNotKeyOrderAcrossGrowth) {
  // Far more keys than the first table holds, in an order that is neither sorted nor hashed:
  // a column's 16 neighbouring keys, negative keys, and keys far apart.
  std::vector<std::int32_t> order;
  for (std::int32_t i = 0; i < 5000; ++i) order.push_back((i * 7919) % 5003 - 2500);
  order.push_back(std::numeric_limits<std::int32_t>::min());
  order.push_back(std::numeric_limits<std::int32_t>::max());
  InsertionOrderedMap<int> map;
  for (std::size_t i = 0; i < order.size(); ++i)
    ASSERT_TRUE(map.insert(order[i], static_cast<int>(i)));
  EXPECT_EQ(map.size(), order.size());
  EXPECT_EQ(KeysInWalkOrder(map), order);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int* value = map.find(order[i]);
    ASSERT_NE(value, nullptr) << order[i];
    EXPECT_EQ(*value, static_cast<int>(i));
  }
}

TEST(InsertionOrderedMap, AKeyAlreadyPresentKeepsItsFirstValueAndPlace) {
  InsertionOrderedMap<std::string> map;
  EXPECT_TRUE(map.insert(31, "first"));
  EXPECT_TRUE(map.insert(-16, "other"));
  EXPECT_FALSE(map.insert(31, "second"));
  EXPECT_EQ(map.size(), 2u);
  EXPECT_EQ(*map.find(31), "first");
  EXPECT_EQ(KeysInWalkOrder(map), (std::vector<std::int32_t>{31, -16}));
}

TEST(InsertionOrderedMap, MissingKeysAreNotFoundAlsoInAnEmptyMap) {
  InsertionOrderedMap<int> map;
  EXPECT_FALSE(map.contains(0));
  EXPECT_EQ(map.find(0), nullptr);
  EXPECT_TRUE(map.empty());
  for (std::int32_t k = 0; k < 100; ++k) map.insert(k * 16, 1);
  for (std::int32_t k = 0; k < 100; ++k) {
    EXPECT_TRUE(map.contains(k * 16));
    EXPECT_FALSE(map.contains(k * 16 + 1));
  }
}

TEST(InsertionOrderedMap, ValuesChangeInPlaceThroughFindAndTheWalk) {
  InsertionOrderedMap<int> map;
  map.insert(5, 1);
  map.insert(6, 2);
  *map.find(5) = 10;
  for (auto& entry : map) entry.value += 1;
  EXPECT_EQ(*map.find(5), 11);
  EXPECT_EQ(*map.find(6), 3);
}

TEST(InsertionOrderedMap, ClearForgetsEveryKeyAndTheNextRoundStartsAFreshOrder) {
  InsertionOrderedMap<int> map;
  for (std::int32_t k = 0; k < 300; ++k) map.insert(k, k);
  map.clear();
  EXPECT_TRUE(map.empty());
  for (std::int32_t k = 0; k < 300; ++k) ASSERT_FALSE(map.contains(k)) << k;
  EXPECT_TRUE(map.insert(299, 0));
  EXPECT_TRUE(map.insert(3, 0));
  EXPECT_EQ(KeysInWalkOrder(map), (std::vector<std::int32_t>{299, 3}));
}

}  // namespace
}  // namespace ember
