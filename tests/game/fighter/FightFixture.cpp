/*
 * Sets up and drives the small fight world the fighter tests share. The constructor adds the log
 * listener, input device, mixer and camera rig. makePair then builds two hidden fighters on that
 * rig, resets their tuning, links them and shows them, and the run helpers advance the world frame
 * by frame. The fighters' components point at sound clips that are members of the fixture, so
 * sounds have to stop before the fixture goes.
 */
#include "tests/game/fighter/FightFixture.h"

#include <cstdlib>

#include "engine/audio/AudioListener.h"
#include "engine/audio/Mixer.h"
#include "engine/core/MathUtil.h"
#include "engine/input/InjectionDevice.h"
#include "engine/input/InputBindings.h"
#include "game/ai/AIControlInput.h"
#include "game/camera/CameraRig.h"
#include "game/content/FighterContent.h"
#include "game/content/FighterRig.h"
#include "game/fighter/AudioControl.h"
#include "game/fighter/HitReaction.h"
#include "game/fighter/IKControl.h"
#include "game/fighter/User_Stats.h"

namespace fighter_test {

namespace {
// A steady, non-zero mono signal: 4000 samples at 8000 a second last 0.5 s, long enough for a
// voice to be still active a few frames after it starts.
engine::SoundClip makeClip(const char* name) {
  engine::SoundClip c;
  c.name = name;
  c.sampleRate = 8000;
  c.channels = 1;
  c.samples.assign(4000, 0.25f);  // half a second
  return c;
}
}  // namespace

// Loaded on the first call and kept until the program ends, so all fixtures share one copy and the
// reference stays valid.
const game::FighterContent& testContent() {
  static const game::FighterContent content = [] {
    // The environment variable replaces only the assets folder. The test controller's data still
    // comes from the source tree.
    const char* env = std::getenv("RINGSIDE_ASSETS");
    const std::string assets = env ? env : RINGSIDE_SOURCE_DIR "/assets";
    return game::FighterContent(assets, RINGSIDE_SOURCE_DIR "/tests/game/fighter/data", "test_fighter");
  }();
  return content;
}

FightFixture::FightFixture(uint64_t seed)
    : world(seed),
      hit1(makeClip("hit1")),
      hit2(makeClip("hit2")),
      block1(makeClip("block1")),
      boom(makeClip("boom")),
      swish(makeClip("swish")),
      swash(makeClip("swash")),
      getup(makeClip("getup")),
      pain1(makeClip("pain1")),
      pain2(makeClip("pain2")),
      pain3(makeClip("pain3")) {
  world.log().setStderr(false);
  // The listener captures this, so it must be removed before the fixture's members go. Levels that
  // come after Info in the enum are not kept.
  logListener_ = world.log().addListener([this](engine::LogLevel level, std::string_view line) {
    if (level <= engine::LogLevel::Info) logLines_.emplace_back(line);
  });
  world.input().setBindings(engine::InputBindings::defaults());
  // The device refers to the world's input. It is declared after the world and so is destroyed
  // before it, and keys is only a borrowed view of it.
  keysOwned_ = std::make_unique<engine::InjectionDevice>(world.input());
  keys = keysOwned_.get();
  world.addSystem(std::make_unique<engine::Mixer>(world));

  // The fight camera: the rig object, its holder and the camera with the listener under it.
  cameraRigObject = &world.create("CameraRig");
  cameraHolder = &world.create("MainCamHolder", *cameraRigObject);
  engine::GameObject& camera = world.create("GameCamera", *cameraHolder);
  camera.addComponent<engine::AudioListener>();
  cameraRig = &cameraRigObject->addComponent<game::CameraRig>();
  cameraRig->MainCamHolder = &cameraHolder->transform();
  cameraRig->GameCamera = &camera.transform();
}

FightFixture::~FightFixture() {
  // Members are destroyed in reverse order, so the clips go before the world that owns the mixer.
  // Stopping every voice first keeps the mixer from playing samples that are gone.
  mixer().stopAll();
  // The log lines are also destroyed before the world, and anything logged while the world shuts
  // down must not reach them.
  world.log().removeListener(logListener_);
}

engine::Mixer& FightFixture::mixer() { return *world.system<engine::Mixer>(); }

// Counts the history, not the voices still sounding, so tests take the difference between two
// readings.
std::size_t FightFixture::soundsPlayed() const { return world.system<engine::Mixer>()->history().size(); }

TestFighter FightFixture::makeFighter(const std::string& name, glm::vec3 position, float yawDegrees, bool withAI) {
  // Built hidden and shown once linked, as the fight scene does.
  const game::FighterRig r = game::FighterRigBuilder(testContent())
                                 .build(world, {0, withAI, position, yawDegrees, &cameraRigObject->transform(), false});
  r.root->setName(name + " rig");
  r.fighter->setName(name);
  // Filled by position, so this order must match the fields of TestFighter.
  TestFighter f{r.root, r.fighter, r.model, r.body, r.animator, r.stats, r.hit, r.swap, r.ik, r.audio};
  plainDefaults(f);
  return f;
}

// The components' own defaults in place of the fight's tuning, so that each test turns on
// only what it is about, and the fixture's short named sounds in place of the bank's.
void FightFixture::plainDefaults(TestFighter& f) {
  f.anim->applyRootMotion = false;
  f.stats->SetStamina = false;
  f.stats->CameraTracker = &f.object->transform();
  f.hit->SlowmotionKO = false;
  // Two light clips are given and one block clip, so tests compare a hit by its prefix "hit" but a
  // block by its full name.
  f.hit->HitSFXlow = {&hit1, &hit2};
  f.hit->BlockSFXlow = {&block1};
  f.hit->HardHitBoom = &boom;
  f.ik->ikActive = false;
  f.audio->MovementSounds = f.audio->WeaponSounds = f.audio->PainSounds = false;
  f.audio->swishSFX = &swish;
  f.audio->swashSFX = &swash;
  f.audio->getupSFX = &getup;
  f.audio->pain1 = &pain1;
  f.audio->pain2 = &pain2;
  f.audio->pain3 = &pain3;
  if (auto* ai = f.object->getComponent<game::AIControlInput>()) {
    // A freshly made component supplies the default distances, so the numbers are not repeated
    // here.
    const game::AIControlInput plain;
    ai->DistanceToKeep = plain.DistanceToKeep;
    ai->DistanceToMoveBack = plain.DistanceToMoveBack;
  }
}

void FightFixture::makePair(float distance, bool opponentAI) {
  // A test may call this several times, once per case. A set rig means an earlier pair is still in
  // the world.
  if (player.rig) {
    world.destroy(*player.rig);
    world.destroy(*opponent.rig);
    world.tick(0.0f);  // the old pair goes at the end of this frame
  }
  player = makeFighter("Player", {0.0f, 0.0f, 0.0f}, 0.0f);
  opponent = makeFighter("Opponent", {0.0f, 0.0f, distance}, 180.0f, opponentAI);
  // The targets are linked while both rigs are hidden, so neither fighter is active without one.
  player.stats->Target = &opponent.object->transform();
  opponent.stats->Target = &player.object->transform();
  opponent.rig->setActive(true);
  player.rig->setActive(true);
}

void FightFixture::run(int frames, float frameSeconds) {
  for (int i = 0; i < frames; ++i) world.tick(frameSeconds);
}

// The state is checked before each frame and once after the last, so a fighter already there uses
// no frames and a limit of 5 allows 5 ticks and 6 checks.
bool FightFixture::runUntilState(const TestFighter& f, const std::string& state, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (f.anim->currentState().isName(state)) return true;
    run();
  }
  return f.anim->currentState().isName(state);
}

void FightFixture::knockInto(const TestFighter& f, int hitId, const std::string& state) {
  f.anim->setFloat("HitID", static_cast<float>(hitId));
  f.anim->setTrigger("Hit");
  // A failed assertion here leaves only this helper. The calling test is marked as failed but runs
  // on.
  ASSERT_TRUE(runUntilState(f, state, 5)) << f.object->name() << " never reached " << state;
}

}  // namespace fighter_test
