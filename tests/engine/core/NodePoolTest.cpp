/*
 * Checks that a map on a pool gets its freed node back for the next insertion, and that a block of
 * another size is not kept for reuse.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/NodePool.h"

namespace {

using Map = std::map<int, double, std::less<int>, engine::NodePool::Allocator<std::pair<const int, double>>>;

TEST(NodePool, AMapsNodesAreHandedOutAgainOnceGivenBack) {
  engine::NodePool pool;
  Map map{Map::allocator_type(pool)};
  map.emplace(1, 0.5);
  const auto* first = &*map.find(1);
  map.erase(1);
  map.emplace(2, 0.25);
  EXPECT_EQ(&*map.find(2), first) << "the freed node is reused";
  for (int i = 0; i < 100; ++i) map.emplace(10 + i, i);
  // Erasing even i leaves holes that the next loop refills with -i: key 14 (i = 4) reads -4, key
  // 15 keeps 5. With key 2 that makes 101.
  for (int i = 0; i < 100; i += 2) map.erase(10 + i);
  for (int i = 0; i < 100; i += 2) map.emplace(10 + i, -i);
  ASSERT_EQ(map.size(), 101u);
  EXPECT_EQ(map.at(14), -4.0);
  EXPECT_EQ(map.at(15), 5.0);
}

TEST(NodePool, BlocksOfAnotherSizeGoToTheHeap) {
  engine::NodePool pool;
  void* a = pool.take(48);
  void* b = pool.take(64);
  pool.give(b, 64);
  pool.give(a, 48);
  EXPECT_EQ(pool.take(48), a);
  void* c = pool.take(48);
  EXPECT_NE(c, b) << "a block of another size is not kept";
  pool.give(a, 48);
  pool.give(c, 48);
}

}  // namespace
