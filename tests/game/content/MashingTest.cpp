// A player who mashes the attack buttons at a steady rhythm, on the real rig and controller:
// every press the keyboard step accepts starts exactly one attack, however the presses fall
// against the attack that is playing (its committed part refuses them, its recovery and the
// way back to the guard do not).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "ContentFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Mixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InjectionDevice.h"
#include "engine/input/InputBindings.h"
#include "game/content/FighterRig.h"
#include "game/fighter/User_Stats.h"

namespace {

// The punches, then the kicks, each in the order of the record's style.
constexpr std::array<std::string_view, 10> kAttacks = {
    "Jab", "Cross", "Hook", "Uppercut", "BodyBlow", "FrontKick", "RoundhouseKick", "SideKick", "LowKick", "KneeStrike"};

bool isAttack(std::string_view state) { return std::find(kAttacks.begin(), kAttacks.end(), state) != kAttacks.end(); }

struct Rhythm {
  const char* name;
  int periodFrames;  // frames of 1/60 s between two presses
  const char* keys;  // pressed in turn, one a press
};
void PrintTo(const Rhythm& r, std::ostream* os) { *os << r.name; }

struct Tally {
  std::vector<std::string> asked;    // per press that set the record's Punch or Kick, its attack
  std::vector<std::string> started;  // per entry into an attack state, that attack
};

class MashingTest : public ::testing::TestWithParam<Rhythm> {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  MashingTest() {
    world.addSystem(std::make_unique<engine::Mixer>(world));
    world.log().setStderr(false);
    world.input().setBindings(engine::InputBindings::defaults());
    // The opponent stands far off, out of reach of every lunge of the run, so that no blow
    // lands and nothing but the presses steers the player.
    const game::FighterRigBuilder builder(content_test::content());
    player = builder.build(world, {11, false, {0.0f, 0.0f, 0.0f}, 0.0f, nullptr});
    opponent = builder.build(world, {10, false, {0.0f, 0.0f, 40.0f}, 180.0f, nullptr});
    game::FighterRigBuilder::linkOpponents(player, opponent);
    player.stats->SetInput = true;
    // Fresh throughout: only the attack that plays refuses a press, never a spent fighter.
    player.stats->SetStamina = false;
    player.stats->Health = player.stats->Stamina = 100.0f;
    world.tick(kFrame);
  }

  // Runs the rhythm for `frames` frames, each key down for one frame.
  Tally mash(const Rhythm& r, int frames) {
    engine::InjectionDevice keys(world.input());
    Tally t;
    bool wasFading = false;
    std::string was = player.animator->currentState().name;
    const std::string_view order(r.keys);
    for (int f = 0; f < frames; ++f) {
      const bool press = f % r.periodFrames == 0;
      const std::string key(1, order[static_cast<std::size_t>(f / r.periodFrames) % order.size()]);
      if (press) keys.key(key, true);
      world.tick(kFrame);
      if (press) {
        keys.key(key, false);
        const game::User_Stats& rec = *player.stats;
        if (rec.Punch || rec.Kick)
          t.asked.emplace_back(kAttacks[static_cast<std::size_t>((rec.Kick ? 5 : 0) + rec.styleID)]);
      }
      // An attack starts as the fade into it begins, or at once when a transition cuts to it.
      const engine::AnimatorStateInfo s = player.animator->currentState();
      if (s.inTransition && !wasFading && isAttack(s.nextName)) t.started.push_back(s.nextName);
      if (!s.inTransition && !wasFading && s.name != was && isAttack(s.name)) t.started.push_back(s.name);
      wasFading = s.inTransition;
      was = s.name;
    }
    return t;
  }

  engine::World world;
  game::FighterRig player;
  game::FighterRig opponent;
};

TEST_P(MashingTest, EveryAcceptedPressStartsOneAttack) {
  const Tally t = mash(GetParam(), 600);
  EXPECT_GT(t.asked.size(), 15u) << "the rhythm should find many presses accepted";
  EXPECT_EQ(t.started.size(), t.asked.size());
  EXPECT_EQ(t.started, t.asked) << "each attack is the one its press asked for";
}

INSTANTIATE_TEST_SUITE_P(Rhythms, MashingTest,
                         ::testing::Values(Rhythm{"PunchEvery045", 27, "J"}, Rhythm{"PunchKickEvery045", 27, "JK"},
                                           Rhythm{"PunchEvery030", 18, "J"},
                                           Rhythm{"PunchKickEvery010", 6, "JK"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
