#pragma once
// A small fight scene for the fighter, opponent and camera tests: two fighters built by the
// game's rig builder from the game's content with the test controller in data/, linked to each
// other, with the real animation system and a mixer on the null output, and a camera rig
// object their UserCam leads to. The fixture then sets the fighters' components back to their
// own defaults (no root motion, no stamina spent or regained, no knock-out slow motion, IK and
// sound switches off, the computer's default band, the fighter itself as camera tracker) and
// gives them its short named sounds, so that each test turns on what it is about.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include "tests/game/fighter/TestFighter.h"

namespace engine {
class Mixer;
class InjectionDevice;
}  // namespace engine

namespace game {
class CameraRig;
class FighterContent;
}  // namespace game

namespace fighter_test {


class FightFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit FightFixture(uint64_t seed = 7);
  ~FightFixture() override;

  // A fighter rig at position facing +Z (yawDegrees turns it to its right), built hidden (the
  // rig's root); withAI adds an AIControlInput, disabled until the test enables it.
  TestFighter makeFighter(const std::string& name, glm::vec3 position, float yawDegrees = 0.0f, bool withAI = false);
  // The usual pair: the player at the origin facing +Z and the opponent `distance` ahead of
  // it, facing back; both records linked to each other and to the camera rig.
  void makePair(float distance, bool opponentAI = false);

  // Runs frames of frameSeconds of real time each.
  void run(int frames = 1, float frameSeconds = kFrame);
  // Runs frames until the fighter's layer 0 is in the state (at most maxFrames); true if it got there.
  bool runUntilState(const TestFighter& f, const std::string& state, int maxFrames = 120);
  // Fires the opponent's hit reaction that puts it in a state of the test controller
  // (0 "Flinch", 1 "Fall", 2 "GetUpSupine", 3 "GetUpProne") and runs until it is there.
  void knockInto(const TestFighter& f, int hitId, const std::string& state);

  // The world's mixer: what played, where and how loud.
  engine::Mixer& mixer();
  std::size_t soundsPlayed() const;
  // The log lines written since the fixture began (game lines, at any level).
  const std::vector<std::string>& logLines() const { return logLines_; }

  engine::World world;
  engine::InjectionDevice* keys = nullptr;
  TestFighter player;
  TestFighter opponent;
  engine::GameObject* cameraRigObject = nullptr;
  engine::GameObject* cameraHolder = nullptr;
  game::CameraRig* cameraRig = nullptr;

  engine::SoundClip hit1, hit2, block1, boom, swish, swash, getup, pain1, pain2, pain3;

 private:
  void plainDefaults(TestFighter& f);
  std::unique_ptr<engine::InjectionDevice> keysOwned_;
  std::vector<std::string> logLines_;
  int logListener_ = 0;
};

// The game's content with the test controller as the fighters' controller, loaded once.
const game::FighterContent& testContent();

}  // namespace fighter_test
