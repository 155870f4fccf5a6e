// The fighter's controller and clips, played on a real animator: what the fighter components
// rely on (state names, "Attacking" and "Busy", events, root motion that carries blows in).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/content/FighterRig.h"

namespace {

// Hears the fighter's animation events and notes when and where each came.
class EventProbe : public engine::Component {
  // Declared by hand in the test, as the class is no part of the game; it sits on the fighter
  // beside the animator so that it is there to take the clips' events.
  ENGINE_COMPONENT(EventProbe)
 public:
  struct Call {
    std::string message;
    float value = 0.0f;
    double time = 0.0;
    glm::vec3 position{0.0f};
  };
  // In order of arrival. The attack test reads this order to tell which of two events in the same
  // tick came first.
  std::vector<Call> calls;

  // The time is the world's scaled clock, not a frame count; the attack test compares two of these
  // times for exact equality. The position is the fighter's own at that moment, with the root
  // motion so far.
  void note(const std::string& m, float v = 0.0f) {
    calls.push_back({m, v, world().time().scaledTime, transform().position()});
  }
  void SetDamage(float d) { note("SetDamage", d); }
  void HitReact(int id) { note("HitReact", static_cast<float>(id)); }
  void SwishSFX() { note("SwishSFX"); }
  void SwashSFX() { note("SwashSFX"); }
  void GetUpSFX() { note("GetUpSFX"); }
  void PainSFX1() { note("PainSFX1"); }
  void PainSFX2() { note("PainSFX2"); }
  void PainSFX3() { note("PainSFX3"); }
  // Gives the first match since the last clear. The pointer goes into the vector, so the next
  // event or clear may leave it dangling; look it up again after a tick.
  const Call* find(const std::string& m) const {
    for (const Call& c : calls)
      if (c.message == m) return &c;
    return nullptr;
  }

  static inline const engine::Messages<EventProbe> kMessages{
      {"SetDamage", &EventProbe::SetDamage}, {"HitReact", &EventProbe::HitReact}, {"SwishSFX", &EventProbe::SwishSFX},
      {"SwashSFX", &EventProbe::SwashSFX},   {"GetUpSFX", &EventProbe::GetUpSFX}, {"PainSFX1", &EventProbe::PainSFX1},
      {"PainSFX2", &EventProbe::PainSFX2},   {"PainSFX3", &EventProbe::PainSFX3},
  };
  const engine::MessageTable* messages() const override { return &kMessages; }
};

// Each test gets its own world and fighter, already ticked once when the body starts. Within a
// test the fighter is reused, so a case must bring it back to "Locomotion" before the next.
class AnimationContentTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  AnimationContentTest() {
    fighter = &world.create("Fighter");
    anim = &fighter->addComponent<engine::Animator>();
    anim->setController(&content_test::content().fighterController(), &content_test::content().skeleton());
    probe = &fighter->addComponent<EventProbe>();
    world.tick(kFrame);
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) world.tick(kFrame);
  }
  std::string state() const { return anim->currentState().name; }
  // The state playing or being faded to.
  std::string heading() const {
    // During a fade the current name is still the state being left, so a test that looks a few
    // frames after a trigger asks for the next name instead.
    const engine::AnimatorStateInfo s = anim->currentState();
    return s.inTransition ? s.nextName : s.name;
  }
  // Runs until layer 0 is back in "Locomotion" and no longer fading; false if it never was.
  bool runBackToLocomotion(int maxFrames, std::vector<std::pair<float, float>>* attackingBusy = nullptr) {
    // The tick comes before the check, so a trigger set just before the call has a frame to act
    // and the old "Locomotion" does not answer at once. At 60 frames a second, 240 frames allow
    // four seconds.
    for (int i = 0; i < maxFrames; ++i) {
      world.tick(kFrame);
      if (attackingBusy) attackingBusy->push_back({anim->getFloat("Attacking"), anim->getFloat("Busy")});
      if (state() == "Locomotion" && !anim->currentState().inTransition) return true;
    }
    return false;
  }

  engine::World world;
  engine::GameObject* fighter = nullptr;
  engine::Animator* anim = nullptr;
  EventProbe* probe = nullptr;
};

struct AttackCase {
  const char* intent;  // "Punch" or "Kick"
  int style;
  const char* swing;
};

// Ten attacks in a row on one fighter. Events, position and start time are renewed for each, so
// that every measurement belongs to the case in hand.
TEST_F(AnimationContentTest, EveryAttackCommitsLandsAtImpactAndCarriesTheBlowIn) {
  const AttackCase cases[] = {
      {"Punch", 0, "SwishSFX"}, {"Punch", 1, "SwishSFX"}, {"Punch", 2, "SwishSFX"}, {"Punch", 3, "SwishSFX"},
      {"Punch", 4, "SwishSFX"}, {"Kick", 0, "SwashSFX"},  {"Kick", 1, "SwashSFX"},  {"Kick", 2, "SwashSFX"},
      {"Kick", 3, "SwashSFX"},  {"Kick", 4, "SwashSFX"},
  };
  std::set<std::string> states;
  std::set<float> damages;
  for (const AttackCase& c : cases) {
    SCOPED_TRACE(std::string(c.intent) + " style " + std::to_string(c.style));
    // find() returns the first match, so events left from the previous attack would be taken for
    // this one's.
    probe->calls.clear();
    fighter->transform().setPosition(glm::vec3(0.0f));
    const double start = world.time().scaledTime;
    anim->setFloat("Style", static_cast<float>(c.style));
    // Held for a single tick, so that the intent is gone when the attack returns to "Locomotion"
    // and no second one follows.
    anim->setBool(c.intent, true);
    world.tick(kFrame);
    anim->setBool(c.intent, false);
    // After one tick the attack may be fading in or may have been cut to directly; either way this
    // is its name.
    const std::string attack = anim->currentState().inTransition ? anim->currentState().nextName : state();
    EXPECT_NE(attack, "Locomotion");
    states.insert(attack);

    std::vector<std::pair<float, float>> ab;
    bool committed = false, recovering = false;
    // At most 90 frames, a second and a half. Both halves of the condition matter: while the
    // attack fades in or out, the state may read "Locomotion" although the attack is not over.
    for (int i = 0; i < 90 && !(state() == "Locomotion" && !anim->currentState().inTransition); ++i) {
      world.tick(kFrame);
      const float a = anim->getFloat("Attacking");
      const EventProbe::Call* impact = probe->find("HitReact");
      // The comparison with 1 is meant to be exact, and it counts only while no "HitReact" has
      // been noted.
      if (!impact && a == 1.0f) committed = true;
      // The recovery is sampled from 0.15 s after impact, about nine frames, and only while the
      // attack plays alone, without a fade to another state.
      if (impact && world.time().scaledTime > impact->time + 0.15 && state() == attack &&
          !anim->currentState().inTransition) {
        EXPECT_GT(a, 0.0f);
        EXPECT_LT(a, 1.0f);
        recovering = true;
      }
      // Steerable only in its first frames (so a guard decided just before the blow drops).
      if (state() == attack && !anim->currentState().inTransition && world.time().scaledTime - start > 0.12) {
        // With frames of 1/60 s the limit of 0.12 s exempts the seventh frame (0.117 s) and checks
        // from the eighth (0.133 s) on.
        EXPECT_NE(anim->getFloat("Busy"), 0.0f);
      }
    }
    EXPECT_EQ(state(), "Locomotion") << "the attack ends back in Locomotion";
    EXPECT_TRUE(committed) << "\"Attacking\" is exactly 1 before impact";
    EXPECT_TRUE(recovering) << "and smaller but not 0 in the recovery";

    const EventProbe::Call* swing = probe->find(c.swing);
    const EventProbe::Call* dmg = probe->find("SetDamage");
    const EventProbe::Call* hit = probe->find("HitReact");
    // Stops here if an event never came, since the pointers are dereferenced below.
    ASSERT_TRUE(swing && dmg && hit);
    EXPECT_LT(swing->time, hit->time);
    EXPECT_EQ(dmg->time, hit->time) << "SetDamage and HitReact come at the moment of impact";
    // Both times are equal, so order is taken from the places in the vector: subtracting data()
    // turns each pointer into its index.
    EXPECT_LT(dmg - probe->calls.data(), hit - probe->calls.data()) << "damage is set before the blow resolves";
    EXPECT_GT(dmg->value, 0.0f);
    damages.insert(dmg->value);
    EXPECT_LT(hit->time - start, 0.5) << "a blow lands within half a second";
    // From the outer edge of the fighting band the lunge brings the fighters inside reach (1 m).
    EXPECT_GT(hit->position.z, game::FighterRigBuilder::kFightingDistance - 1.0f + 0.05f);
  }
  // Two styles that led to the same state would fold into one entry and make the set smaller.
  EXPECT_EQ(states.size(), 10u) << "ten different attacks";
  // The set is sorted, so rbegin() is the hardest blow and begin() the lightest.
  EXPECT_GT(*damages.rbegin(), 5.0f) << "some blows are hard";
  EXPECT_LE(*damages.begin(), 5.0f) << "and some light";
  EXPECT_GE(damages.size(), 4u);
}

struct ReactionCase {
  int hitId;
  const char* state;
  const char* pain;
  const char* getUp;  // the state after the fall, or nullptr
  bool drivenBack;    // falling on the face takes the fighter forward instead
};

// Hit ids 3 and 4 share the state "Fall"; what tells them apart is the pain sound, the state that
// follows and the direction of travel.
TEST_F(AnimationContentTest, HitIdChoosesTheReactionAndKnockdownsGetUp) {
  const ReactionCase cases[] = {
      {0, "HitHead", "PainSFX1", nullptr, true},
      {1, "HitBody", "PainSFX2", nullptr, true},
      {2, "HitHeavy", "PainSFX3", nullptr, true},
      {3, "Fall", "PainSFX3", "GetUpSupine", true},
      {4, "Fall", "PainSFX2", "GetUpProne", false},
  };
  for (const ReactionCase& c : cases) {
    SCOPED_TRACE("HitID " + std::to_string(c.hitId));
    probe->calls.clear();
    fighter->transform().setPosition(glm::vec3(0.0f));
    // The id is set before the trigger, so both are in place when the next tick picks a reaction.
    anim->setFloat("HitID", static_cast<float>(c.hitId));
    anim->setTrigger("Hit");
    // Five frames, about 0.08 s: the reaction must already be the current state by then, not
    // merely the target of a fade.
    run(5);
    EXPECT_EQ(state(), c.state);
    EXPECT_NE(probe->find(c.pain), nullptr);
    EXPECT_NE(anim->getFloat("Busy"), 0.0f);
    EXPECT_EQ(anim->getFloat("Attacking"), 0.0f);
    if (c.getUp) {
      bool gotUp = false;
      for (int i = 0; i < 90 && !gotUp; ++i) {
        world.tick(kFrame);
        gotUp = state() == c.getUp;
      }
      EXPECT_TRUE(gotUp);
    }
    EXPECT_TRUE(runBackToLocomotion(240));
    if (c.getUp) {
      EXPECT_NE(probe->find("GetUpSFX"), nullptr);
    }
    // The fighter faces +z, so back is negative z. The two booleans must agree, which also checks
    // that id 4 does not end behind its start.
    EXPECT_EQ(fighter->transform().position().z < 0.0f, c.drivenBack);
  }
}

TEST_F(AnimationContentTest, WalkingComesFromXAndY) {
  struct Case {
    float x, y;
    glm::vec3 direction;
  } cases[] = {{0, 1, {0, 0, 1}}, {0, -1, {0, 0, -1}}, {1, 0, {1, 0, 0}}, {-1, 0, {-1, 0, 0}}, {0, 0, {0, 0, 0}}};
  // The parameters go straight from one direction to the next without a rest; only the position is
  // reset.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    fighter->transform().setPosition(glm::vec3(0.0f));
    anim->setFloat("X", c.x);
    anim->setFloat("Y", c.y);
    // 72 frames are 1.2 s, so a metre a second gives about 1.2 m, between the bounds of 0.7 and
    // 1.4 m below.
    run(72);
    const glm::vec3 moved = fighter->transform().position();
    EXPECT_EQ(state(), "Locomotion");
    EXPECT_EQ(anim->getFloat("Busy"), 0.0f) << "walking can be steered";
    EXPECT_EQ(anim->getFloat("Attacking"), 0.0f);
    if (c.direction == glm::vec3(0.0f)) {
      EXPECT_LT(glm::length(moved), 0.02f);
    } else {
      // Splits the path into the part along the wanted direction and the rest. Moving (1.1, 0,
      // 0.03) for direction (1, 0, 0) gives 1.1 along and 0.03 of drift, under the limit of 0.05.
      const float along = glm::dot(moved, c.direction);
      EXPECT_GT(along, 0.7f) << "about a metre a second";
      EXPECT_LT(along, 1.4f);
      EXPECT_LT(glm::length(moved - along * c.direction), 0.05f);
    }
  }
}

TEST_F(AnimationContentTest, ShowDefenceAndResetStates) {
  anim->setTrigger("Intro");
  run(3);
  EXPECT_EQ(heading(), "Intro");
  EXPECT_NE(anim->getFloat("Busy"), 0.0f);
  EXPECT_TRUE(runBackToLocomotion(240));
  anim->setTrigger("Intro2");
  run(3);
  EXPECT_EQ(heading(), "Intro2");
  EXPECT_TRUE(runBackToLocomotion(240));

  fighter->transform().setPosition(glm::vec3(0.0f));
  anim->setBool("Dodge", true);
  run(3);
  anim->setBool("Dodge", false);
  EXPECT_EQ(state(), "Dodge");
  EXPECT_NE(anim->getFloat("Busy"), 0.0f);
  EXPECT_TRUE(runBackToLocomotion(90));
  EXPECT_LT(fighter->transform().position().z, -0.2f) << "the dodge slips back";

  // The guard rises while the state still reads "Locomotion" (where a fighter counts as
  // blocking), then holds until the block is let go.
  anim->setBool("Block", true);
  // Looked at early on purpose: the fade must have begun but not ended.
  run(2);
  EXPECT_EQ(state(), "Locomotion");
  EXPECT_TRUE(anim->currentState().inTransition);
  run(30);
  EXPECT_EQ(state(), "Block");
  // Unlike the dodge and the attacks, a raised guard leaves the fighter steerable.
  EXPECT_EQ(anim->getFloat("Busy"), 0.0f);
  anim->setBool("Block", false);
  EXPECT_TRUE(runBackToLocomotion(30));

  anim->setBool("Punch", true);
  run(2);
  anim->setBool("Punch", false);
  // Sent two frames into the punch, and the fighter must be settled again within 20 frames, a
  // third of a second.
  anim->setTrigger("Reset");
  EXPECT_TRUE(runBackToLocomotion(20)) << "Reset cuts an attack short";

  anim->setBool("Celebrate", true);
  run(30);
  EXPECT_EQ(state(), "Celebrate");
  // "Celebrate" stays set, so 150 frames in all, two and a half seconds, must not end the state.
  run(120);
  EXPECT_EQ(state(), "Celebrate") << "the winner celebrates until the scene ends";
}

}  // namespace
