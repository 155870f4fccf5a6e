// Whole fights headless at a fixed frame time: the fight scene as watch mode runs it, on the
// real rigs, content and components.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "game/content/FighterContent.h"
#include "game/fighter/BlowTally.h"
#include "game/fighter/User_Stats.h"
#include "game/fightscene/GameuiManager.h"
#include "game/match/FKManage.h"
#include "game/menu/PrefKeys.h"
#include "game/scenes/GamePlayScene.h"
#include "game/watch/SceneWatch.h"
#include "game/watch/ScriptedBoxer.h"
#include "tests/engine/core/Probe.h"

namespace {

using game::PlayerCorner;
using game::SceneWatch;

// The content is loaded on the first call and then shared: every fight in these tests reads the
// same const object, so none of them pays for loading it again or can change it for the next.
const game::FighterContent& content() {
  static const game::FighterContent c(engine::assetsDir());
  return c;
}

// Puts the given looks in the corners (the setup picks PlayerBoxers["Player"] and
// EnemyBoxer[14 - "Enemy"]).
void chooseLooks(engine::World& w, int player, int enemy) {
  game::PrefKeys::kPlayer.write(w.prefs(), player);
  // The enemy's look is stored mirrored so that the setup's own subtraction gives it back: look 13
  // is written as 1, and 14 - 1 picks 13 again.
  game::PrefKeys::kEnemy.write(w.prefs(), 14 - enemy);
}

// What every knock-out must show: the loser replaced by its body where it fell, a slow motion of
// 1.7 game seconds, and the winner celebrating.
void expectKnockOut(SceneWatch& w, const game::FightReport& r) {
  // A winner of -1 means the fight ended without one. The assertion leaves only this helper,
  // before a loser is picked from a fight that has none; the calling test goes on.
  ASSERT_GE(r.winner, 0) << "no knock-out";
  const game::GamePlayScene& s = *w.scene();
  const game::FighterRig& player = s.playerRigs[static_cast<std::size_t>(s.setup->playerIndex())];
  const game::FighterRig& enemy = s.enemyRigs[static_cast<std::size_t>(s.setup->enemyIndex())];
  // Winner 0 is the player's corner and 1 the opponent's, the same order as in the report's
  // fighters.
  const game::FighterRig& loser = r.winner == 0 ? enemy : player;
  const game::FighterRig& winner = r.winner == 0 ? player : enemy;
  EXPECT_LE(loser.stats->Health, 0.0f);
  EXPECT_GT(winner.stats->Health, 0.0f);
  EXPECT_FALSE(loser.fighter->activeSelf());
  EXPECT_TRUE(loser.body->activeSelf());
  // With no parent the body does not hang on the fighter object, which is switched off by now; its
  // place is therefore compared in the next check.
  EXPECT_EQ(loser.body->transform().parent(), nullptr);
  EXPECT_LT(glm::distance(loser.body->transform().position(), loser.fighter->transform().position()), 1e-4f);
  // Game time advances in whole frames, so the nearest it can come to 1.7 s may be half a frame
  // off; the extra millisecond covers rounding.
  EXPECT_NEAR(r.slowMotionSeconds, 1.7, SceneWatch::kFrameSeconds * 0.5 + 1e-3);
  EXPECT_TRUE(r.winnerCelebrated);
  EXPECT_EQ(winner.animator->currentState().name, "Celebrate");
  EXPECT_EQ(w.world().time().timeScale, 1.0f);
}

TEST(HeadlessFightTest, TheComputerKnocksOutAFighterThatStandsStill) {
  for (uint64_t seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    game::SceneWatchOptions o;
    o.player = PlayerCorner::Keyboard;  // and nobody at the keys
    SceneWatch w(content(), seed, 1, "", o);
    const game::FightReport& r = w.run();
    EXPECT_EQ(r.winner, 1);
    EXPECT_LT(r.seconds, 180.0) << "within three minutes";
    // No blow thrown shows that the corner really stood idle, so the knock-out is the computer's
    // work alone.
    EXPECT_EQ(r.fighters[0].thrown, 0);
    expectKnockOut(w, r);
  }
}

TEST(HeadlessFightTest, ComputerFightsEndByKnockOutWithBlowsLandedAndBlockedOnBothSides) {
  // Summed over both seeds, since one fight may pass without a block on one side. Entry k counts
  // the blows thrown by corner k that the other corner stopped.
  int blocked[2] = {0, 0};
  for (uint64_t seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    SceneWatch w(content(), seed, 1, "");
    const game::FightReport& r = w.run();
    for (std::size_t k = 0; k < 2; ++k) {
      const game::FighterReport& f = r.fighters[k];
      EXPECT_GT(f.landed, 0) << f.name;
      // Blows that miss are in thrown but in neither of the other two, so the sum may fall short
      // of it and must not pass it.
      EXPECT_LE(f.landed + f.blocked, f.thrown);
      blocked[k] += f.blocked;
    }
    expectKnockOut(w, r);
  }
  EXPECT_GT(blocked[0], 0) << "the opponent blocked none of the player's corner's blows";
  EXPECT_GT(blocked[1], 0) << "the player's corner blocked none of the opponent's blows";
}

TEST(HeadlessFightTest, AHurtButFreshComputerFighterComesBackToFight) {
  // Health under 0.3 of stamina: its balance ratio says back off, and resting cannot mend it.
  game::SceneWatchOptions o;
  o.player = PlayerCorner::Keyboard;  // nobody at the keys: the player's fighter stands still
  o.configure = [](game::GamePlayScene& s) {
    // 25 health against 100 stamina is a ratio of 0.25, just under the 0.3 named above.
    s.setup->HealthEnemy = 25.0f;
    s.setup->StamnaEnemy = 100.0f;
  };
  SceneWatch w(content(), 3, 1, "", o);
  // The world is ticked by hand up to the moment to be looked at, and run() further down plays the
  // same fight to its end. The scene is tested before its manager is read because there may be
  // none in the first frames.
  engine::World& world = w.world();
  while (!(w.scene() && w.scene()->fkManage->RoundStarted)) world.tick(SceneWatch::kFrameSeconds);
  // Counting starts when the round does, so whatever comes before it takes nothing from the 20
  // game seconds.
  const double start = world.time().scaledTime;
  while (world.time().scaledTime < start + 20.0) world.tick(SceneWatch::kFrameSeconds);
  const game::GamePlayScene& s = *w.scene();
  const auto* tally = s.enemyRigs[static_cast<std::size_t>(s.setup->enemyIndex())].fighter->getComponent<game::BlowTally>();
  ASSERT_NE(tally, nullptr);
  EXPECT_GT(tally->thrown, 3) << "blows within the round's first 20 s";
  const game::FightReport& r = w.run();
  EXPECT_EQ(r.winner, 1);
  expectKnockOut(w, r);
}

TEST(HeadlessFightTest, TheComputerThrowsAllTenAttacks) {
  std::map<std::string, int> thrown;
  // One seed with four fight numbers. Both corners add to the same map, so an attack passes if
  // either of them threw it in any of the fights.
  for (int fight = 1; fight <= 4; ++fight) {
    SceneWatch w(content(), 7, fight, "");
    for (const game::FighterReport& f : w.run().fighters)
      for (const auto& [attack, n] : f.attacks) thrown[attack] += n;
  }
  for (const char* attack : {"Jab", "Cross", "Hook", "Uppercut", "BodyBlow", "FrontKick", "RoundhouseKick",
                             "SideKick", "LowKick", "KneeStrike"})
    EXPECT_GT(thrown[attack], 0) << attack;
  // Looking up a name in the loop above adds it at zero if it was not there, so a missing attack
  // shows there and not here. This size catches an eleventh name, a blow counted under something
  // not in the list.
  EXPECT_EQ(thrown.size(), 10u) << "every blow is counted under its attack";
}

TEST(HeadlessFightTest, AScriptedKeyboardPlayerBothWinsAndLoses) {
  int wins = 0, losses = 0, guarded = 0;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    // Seeds 1 to 8 give the player looks 1 to 8 and the enemy looks 6 to 13, so each fight has a
    // different pair.
    const int look = static_cast<int>(seed % 15);
    game::SceneWatchOptions o;
    o.player = PlayerCorner::Keyboard;
    o.configure = [look, seed](game::GamePlayScene& s) {
      engine::World& w = s.director->world();
      chooseLooks(w, look, static_cast<int>((seed + 5) % 15));
      // Both corners start equal, so neither a win nor a loss is handed out by the numbers.
      s.setup->HealthPlayer = s.setup->HealthEnemy = 50.0f;
      s.setup->StamnaPlayer = s.setup->StamnaEnemy = 100.0f;
      auto& keys = w.create("Keyboard").addComponent<game::ScriptedBoxer>();
      // The rigs are indexed by look, so this must be the look written to the preferences above,
      // or the script would follow a fighter who is not in the ring.
      keys.Fighter = s.playerRigs[static_cast<std::size_t>(look)].stats;
    };
    SceneWatch w(content(), seed, 1, "", o);
    const game::FightReport& r = w.run();
    EXPECT_GT(r.fighters[0].landed, 0) << "the player's presses reach the fighter";
    guarded += r.fighters[1].blocked;
    expectKnockOut(w, r);
    (r.winner == 0 ? wins : losses) += 1;
  }
  EXPECT_GT(guarded, 0) << "the player's guard takes some blows";
  EXPECT_GT(wins, 0) << "the computer is not invincible";
  EXPECT_GT(losses, 0) << "nor is the player";
}

// A quit asked for in a frame (as the back key on the consent screen asks) ends the watch
// after that frame, once the store has written what the frame changed.
TEST(HeadlessFightTest, AQuitEndsTheWatchAfterTheFrameThatAskedAndSaved) {
  const auto dir = std::filesystem::temp_directory_path() / ("ringside_watch_quit_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  enginetest::Probe::Calls calls;
  game::SceneWatchOptions options;
  // Empty until the watch exists, since the options must be complete before it is built. The
  // lambdas hold the variable by reference and see the value set later.
  engine::World* world = nullptr;
  options.configure = [&](game::GamePlayScene&) {
    auto& quitter = world->create("Quitter").addComponent<enginetest::Probe>(calls, "quitter");
    quitter.atFrame = [&] {
      // Acts in frame 30 alone, so both the coins and the quit belong to that one frame.
      if (world->time().frameCount != 30) return;
      world->prefs().setInt("Coins", 4321);
      world->requestQuit();
    };
  };
  SceneWatch watch(content(), 1, 1, dir.string(), options);
  // Has to stand before run(): the configure step and the probe it adds both go through this
  // pointer.
  world = &watch.world();
  const game::FightReport& report = watch.run();
  // A count still at 30 shows that no further frame was begun after the one that asked.
  EXPECT_EQ(watch.world().time().frameCount, 30u);
  EXPECT_EQ(report.winner, -1);
  // A second store opened on the folder reads what reached the disk, not what the watch still
  // holds in memory.
  EXPECT_EQ(engine::PrefStore(dir.string()).getInt("Coins"), 4321);
  std::filesystem::remove_all(dir);
}

}  // namespace
