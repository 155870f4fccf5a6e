// The random-input mode through the game's own face, as the program runs it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/AssetPaths.h"
#include "engine/prefs/PrefStore.h"
#include "game/Game.h"
#include "game/menu/PrefKeys.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
};

Outcome monkey(uint64_t seed, int64_t events, const std::string& dataDir) {
  game::Game game(engine::assetsDir());
  game::GameOptions options;
  options.seed = seed;
  options.monkeyEvents = events;
  options.dataDir = dataDir;
  std::ostringstream out, err;
  Outcome r;
  r.status = game.runMonkey(options, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// A few thousand events get from the consent screen into fights and back, starting the game
// again after its quits, keep the progress's rules, and leave in the data folder what the
// summary says; the same seed plays the same run.
TEST(Monkey, AShortRunReachesTheFightKeepsTheRulesAndRepeatsItself) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the run's watchdog is a thread; the web build has none";
#endif
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("ringside-monkey-test-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const Outcome r = monkey(1, 3000, dir.string());
  ASSERT_EQ(r.status, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["events"], 3000);
  EXPECT_GT(j["games"].get<int>(), 1) << "the game quit and started again";
  EXPECT_GT(j["fights"].get<int>(), 0);
  for (const char* screen : {"consent", "menu", "fight", "pause"})
    EXPECT_GT(j["screens"][screen]["entered"].get<int>(), 0) << screen;

  const engine::PrefStore saved(dir.string());
  EXPECT_EQ(game::PrefKeys::kCoins.read(saved), j["coins"].get<int>());
  EXPECT_EQ(game::PrefKeys::kLevel.read(saved), j["level"].get<int>());
  fs::remove_all(dir);

  const Outcome again = monkey(1, 3000, dir.string());
  EXPECT_EQ(again.out, r.out);
  fs::remove_all(dir);
}

// Progress from before the run is where the rules start from, not a rule broken.
TEST(Monkey, ProgressAlreadyInTheFolderIsTakenAsFound) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the run's watchdog is a thread; the web build has none";
#endif
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("ringside-monkey-kept-" + std::to_string(getpid()));
  fs::remove_all(dir);
  {
    engine::PrefStore before(dir.string());
    game::PrefKeys::kPrivacy.write(before, 1);
    game::PrefKeys::kCoins.write(before, 2100);
    game::PrefKeys::kLevel.write(before, 2);
    ASSERT_TRUE(before.save());
  }
  const Outcome r = monkey(2, 500, dir.string());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_GE(nlohmann::json::parse(r.out)["coins"].get<int>(), 2100);
  fs::remove_all(dir);
}

}  // namespace
