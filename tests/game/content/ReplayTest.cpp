#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/core/AssetPaths.h"
#include "engine/core/World.h"
#include "game/content/FighterContent.h"
#include "game/watch/SceneWatch.h"
#include "game/fighter/User_Stats.h"
#include "game/match/FKManage.h"

namespace {

// Folds both fighters' poses, health and stamina into a hash every frame.
class FightHash : public engine::Component {
  ENGINE_COMPONENT(FightHash)
 public:
  uint64_t hash = 1469598103934665603ull;
  int frames = 0;

 protected:
  void onFrame() override {
    const auto* fk = world().findObjectOfType<game::FKManage>();
    if (!fk || !fk->LocalPlayer || !fk->Enemy) return;
    for (const engine::GameObject* f : {fk->LocalPlayer, fk->Enemy}) {
      const glm::vec3 p = f->transform().position();
      const glm::quat q = f->transform().rotation();
      const auto* stats = f->getComponent<game::User_Stats>();
      const float values[] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z, stats ? stats->Health : 0.0f,
                              stats ? stats->Stamina : 0.0f};
      unsigned char bytes[sizeof values];
      std::memcpy(bytes, values, sizeof values);
      for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
    }
    ++frames;
  }
};

// Whole fight scenes at the fixed step, computer against computer, frame for frame as they were:
// a change to what a fight does (an order of steps, a threshold, a random draw) changes the hash,
// a change that only makes the game faster must not. When a change is meant to alter fights, run
// this test, check the new fights by watching them, take the new values, and bump
// game::ReplayHeader::kSimulationVersion so that replays recorded before are refused.
TEST(Replay, SeededFightsRunFrameForFrameAsRecorded) {
  struct Case {
    uint64_t seed;
    int fight;
    int frames;
    uint64_t hash;
  };
  const Case cases[] = {
      {1, 1, 3807, 1930612152109012261ull},
      {7, 1, 4945, 8120863873185993520ull},
  };
  static const game::FighterContent content(engine::assetsDir());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed << " fight " << c.fight);
    game::SceneWatch watch(content, c.seed, c.fight, "");
    engine::GameObject& probe = watch.world().create("replay probe");
    watch.world().keepAcrossScenes(probe);
    const FightHash& h = probe.addComponent<FightHash>();
    watch.run();
    EXPECT_EQ(h.frames, c.frames);
    EXPECT_EQ(h.hash, c.hash) << std::hex << h.hash;
  }
}

}  // namespace
