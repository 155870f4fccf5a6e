/*
 * Runs the functions that write menu progress into a PrefStore, then reads the results back
 * through the store's plain string keys, so a changed key name fails here as well as a changed
 * value. Every case starts from a new store, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include "engine/prefs/PrefStore.h"
#include "game/menu/MenuProgress.h"

namespace {

TEST(MenuProgress, FirstRunDefaultsNeverOverwriteStoredValues) {
  engine::PrefStore fresh;
  game::writeFirstRunDefaults(fresh);
  EXPECT_EQ(fresh.getInt("Level"), 0);
  EXPECT_EQ(fresh.getInt("Player"), 0);
  EXPECT_EQ(fresh.getInt("Coins"), 100);
  EXPECT_TRUE(fresh.hasKey("Level"));
  EXPECT_FALSE(fresh.hasKey("Enemy"));

  engine::PrefStore played;
  played.setInt("Coins", 5000);
  played.setInt("Level", 4);
  played.setInt("Player", 9);
  game::writeFirstRunDefaults(played);
  EXPECT_EQ(played.getInt("Coins"), 5000);
  EXPECT_EQ(played.getInt("Level"), 4);
  EXPECT_EQ(played.getInt("Player"), 9);
}

TEST(MenuProgress, AChoiceStoresTheFighterAndItsRatings) {
  struct Case {
    int fighter;
    bool stored;
    float ratings[4];
  };
  // 0 and 14 are the ends of the accepted range; -1 and 15 lie just outside it and must be refused
  // without leaving a "Player" key.
  const Case cases[] = {
      {0, true, {20, 40, 35, 20}}, {5, true, {70, 40, 74, 60}}, {14, true, {85, 90, 100, 90}},
      {-1, false, {}},             {15, false, {}},
  };
  for (const Case& c : cases) {
    engine::PrefStore store;
    EXPECT_EQ(game::storeFighterChoice(store, c.fighter), c.stored) << c.fighter;
    EXPECT_EQ(store.hasKey("Player"), c.stored) << c.fighter;
    if (!c.stored) continue;
    EXPECT_EQ(store.getInt("Player"), c.fighter);
    // The stored names count from 1: k = 2 reads "Specifacations3", which is 74 for fighter 5.
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(store.getReal("Specifacations" + std::to_string(k + 1)), c.ratings[k]) << c.fighter << " rating " << k + 1;
  }
}

TEST(MenuProgress, StartingAFightKeepsTheStoredFighterAndEndsPractice) {
  engine::PrefStore store;
  store.setInt("Player", 5);
  store.setInt("Pratice", 1);
  store.setInt("Coins", 2100);
  game::leaveProgressForFight(store);
  EXPECT_EQ(store.getInt("Player"), 5);
  EXPECT_EQ(store.getInt("Pratice"), 0);
  EXPECT_EQ(store.getInt("Coins"), 2100);
  EXPECT_EQ(store.getInt("Level"), 0);
  // No rating was put into this store, so the 74 has to be written by the call itself, from stored
  // fighter 5.
  EXPECT_EQ(store.getReal("Specifacations3"), 74.0f);
}

}  // namespace
