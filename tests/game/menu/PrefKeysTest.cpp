/*
 * Checks the typed preference keys from both sides: what they write is compared with the saved
 * JSON and read back through a second store, and absent keys are tried on a store given no
 * directory. The fixture gives each test its own temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/prefs/PrefStore.h"
#include "game/menu/PrefKeys.h"

namespace fs = std::filesystem;
namespace keys = game::PrefKeys;

namespace {

struct SavedProgress : testing::Test {
  fs::path dir;
  void SetUp() override {
    // The process id and the test's name keep runs going on at the same time out of each other's
    // files.
    dir = fs::temp_directory_path() / ("ringside-keys-" + std::to_string(::getpid()) + "-" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died before TearDown may have left a directory of this name, and its old values
    // would mix with the new ones.
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};

// The file is shared with earlier runs of the game: each key must land under its exact name
// and in the section of its type.
TEST_F(SavedProgress, EveryKeyIsStoredUnderItsNameWithItsType) {
  {
    engine::PrefStore store(dir.string());
    keys::kPrivacy.write(store, 1);
    keys::kNext.write(store, 0);
    keys::kLevel.write(store, 2);
    keys::kPlayer.write(store, 14);
    keys::kCoins.write(store, 2100);
    keys::kPratice.write(store, 1);
    keys::kEnemy.write(store, 3);
    const float ratings[] = {20, 40, 35, 20};
    for (int k = 0; k < 4; ++k) keys::kSpecifacations[k].write(store, ratings[k]);
    // Without a saved file the parse below would throw on empty text, so the test stops here.
    ASSERT_TRUE(store.save());
  }
  std::ifstream in(dir / "prefs.json");
  std::stringstream text;
  text << in.rdbuf();
  const auto j = nlohmann::json::parse(text.str());
  // Whole sections are compared, so a stray extra key fails just as a missing or misspelt one
  // does.
  EXPECT_EQ(j["ints"], nlohmann::json::parse(R"({"privacy": 1, "next": 0, "Level": 2, "Player": 14, "Coins": 2100,
                                                 "Pratice": 1, "Enemy": 3})"));
  EXPECT_EQ(j["reals"], nlohmann::json::parse(R"({"Specifacations1": 20.0, "Specifacations2": 40.0,
                                                  "Specifacations3": 35.0, "Specifacations4": 20.0})"));

  // A new store on the same directory holds none of the first one's memory, so these values come
  // from the file.
  engine::PrefStore again(dir.string());
  EXPECT_EQ(keys::kCoins.read(again), 2100);
  EXPECT_EQ(keys::kSpecifacations[2].read(again), 35.0f);
}

TEST_F(SavedProgress, AbsentKeysReadAsZeroAndDefaultsNeverOverwrite) {
  engine::PrefStore store;
  EXPECT_EQ(keys::kEnemy.read(store), 0) << "before the first win";
  EXPECT_EQ(keys::kSpecifacations4.read(store), 0.0f);
  EXPECT_FALSE(keys::kEnemy.isIn(store)) << "reading never creates a key";

  keys::kCoins.write(store, 5000);
  keys::kCoins.writeIfAbsent(store, 100);
  keys::kLevel.writeIfAbsent(store, 0);
  EXPECT_EQ(keys::kCoins.read(store), 5000);
  // A stored 0 reads the same as an absent key, so presence and type are checked instead of the
  // value.
  EXPECT_TRUE(keys::kLevel.isIn(store));
  EXPECT_EQ(store.typeOf("Level"), engine::PrefStore::Type::Int);
}

}  // namespace
