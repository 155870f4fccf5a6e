#include "tests/game/fighter/FightFixture.h"

#include <cstdlib>

#include "engine/anim/AnimLibrary.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/Mixer.h"
#include "engine/core/MathUtil.h"
#include "engine/input/InjectionDevice.h"
#include "engine/input/InputBindings.h"
#include "game/ai/AIControlInput.h"
#include "game/camera/CameraRig.h"
#include "game/fighter/AudioControl.h"
#include "game/fighter/HitReaction.h"
#include "game/fighter/IKControl.h"
#include "game/fighter/User_StateModifier.h"
#include "game/fighter/User_Stats.h"

namespace fighter_test {

namespace {
engine::SoundClip makeClip(const char* name) {
  engine::SoundClip c;
  c.name = name;
  c.sampleRate = 8000;
  c.channels = 1;
  c.samples.assign(4000, 0.25f);  // half a second
  return c;
}
}  // namespace

const engine::AnimLibrary& testLibrary() {
  static const engine::AnimLibrary* library = [] {
    auto* lib = new engine::AnimLibrary({&game::HitReaction::kMessages, &game::AudioControl::kMessages,
                                         &game::AIControlInput::kMessages});
    const char* assets = std::getenv("RINGSIDE_ASSETS");
    lib->loadFolder(std::string(assets ? assets : RINGSIDE_SOURCE_DIR "/assets") + "/anim");
    lib->loadFolder(RINGSIDE_SOURCE_DIR "/tests/game/fighter/data");
    return lib;
  }();
  return *library;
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
  logListener_ = world.log().addListener([this](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Info) logLines_.emplace_back(line);
  });
  world.input().setBindings(engine::InputBindings::defaults());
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
  mixer().stopAll();
  world.log().removeListener(logListener_);
}

engine::Mixer& FightFixture::mixer() { return *world.system<engine::Mixer>(); }

std::size_t FightFixture::soundsPlayed() const { return world.system<engine::Mixer>()->history().size(); }

TestFighter FightFixture::makeFighter(const std::string& name, glm::vec3 position, float yawDegrees, bool withAI) {
  TestFighter f;
  // Built hidden and shown once linked, as the fight scene does.
  f.rig = &world.create(name + " rig");
  f.rig->setActive(false);
  f.rig->transform().setPosition(position);
  f.rig->transform().setRotation(engine::eulerDegrees(0.0f, yawDegrees, 0.0f));
  f.object = &world.create(name, *f.rig);
  f.hips = &world.create("hips", *f.object);
  f.hips->transform().setLocalPosition({0.0f, 0.95f, 0.0f});
  f.body = &world.create(name + " body", *f.object);
  f.body->setActive(false);

  f.anim = &f.object->addComponent<engine::Animator>();
  const engine::AnimLibrary& lib = testLibrary();
  f.anim->setController(&lib.requireController("test_fighter"), &lib.requireSkeleton("humanoid"));
  f.anim->applyRootMotion = false;
  f.stats = &f.object->addComponent<game::User_Stats>();
  f.stats->UserCam = &cameraRigObject->transform();
  f.stats->CameraTracker = &f.object->transform();
  f.hit = &f.object->addComponent<game::HitReaction>();
  f.hit->HitSFXlow = {&hit1, &hit2};
  f.hit->BlockSFXlow = {&block1};
  f.hit->HardHitBoom = &boom;
  f.swap = &f.object->addComponent<game::User_StateModifier>();
  f.swap->Deadbody = f.body;
  f.swap->Player = f.hips;
  f.ik = &f.object->addComponent<game::IKControl>();
  f.audio = &f.object->addComponent<game::AudioControl>();
  f.audio->swishSFX = &swish;
  f.audio->swashSFX = &swash;
  f.audio->getupSFX = &getup;
  f.audio->pain1 = &pain1;
  f.audio->pain2 = &pain2;
  f.audio->pain3 = &pain3;
  if (withAI) f.object->addComponent<game::AIControlInput>().enabled = false;
  return f;
}

void FightFixture::makePair(float distance, bool opponentAI) {
  if (player.rig) {
    world.destroy(*player.rig);
    world.destroy(*opponent.rig);
    world.tick(0.0f);  // the old pair goes at the end of this frame
  }
  player = makeFighter("Player", {0.0f, 0.0f, 0.0f}, 0.0f);
  opponent = makeFighter("Opponent", {0.0f, 0.0f, distance}, 180.0f, opponentAI);
  player.stats->Target = &opponent.object->transform();
  opponent.stats->Target = &player.object->transform();
  opponent.rig->setActive(true);
  player.rig->setActive(true);
}

void FightFixture::run(int frames, float frameSeconds) {
  for (int i = 0; i < frames; ++i) world.tick(frameSeconds);
}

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
  ASSERT_TRUE(runUntilState(f, state, 5)) << f.object->name() << " never reached " << state;
}

}  // namespace fighter_test
