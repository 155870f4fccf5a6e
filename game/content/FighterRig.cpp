/*
 * Builds one fighter as a tree of objects: a root holding the fighter and, beside it, the
 * knocked-out body, with the model, the camera marks and the head mark under the fighter.
 * Components are then added and wired, and the rig records a pointer to each. Controllers,
 * skeleton and sound clips stay owned by the content, and the components get only their addresses.
 * Two built rigs know nothing of each other until linkOpponents joins them.
 */
#include "game/content/FighterRig.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "game/ai/AIControlInput.h"
#include "game/fighter/BlowTally.h"
#include "game/content/FighterContent.h"
#include "game/content/FighterLooks.h"
#include "game/fighter/AudioControl.h"
#include "game/fighter/HitReaction.h"
#include "game/fighter/IKControl.h"
#include "game/fighter/User_StateModifier.h"
#include "game/fighter/User_Stats.h"

namespace game {
namespace {

// The skeleton's standing height; a look of another height scales its fighter by the ratio.
constexpr float kSkeletonHeight = 1.8f;

// Position and angles are relative to parent, so under the fighter a mark's offset grows with the
// fighter's scale.
engine::GameObject& child(engine::World& world, engine::GameObject& parent, const char* name, glm::vec3 position,
                          float yawDegrees = 0.0f, float pitchDegrees = 0.0f) {
  engine::GameObject& o = world.create(name, parent);
  o.transform().setLocalPosition(position);
  o.transform().setLocalRotation(engine::eulerDegrees(pitchDegrees, yawDegrees, 0.0f));
  return o;
}

}  // namespace

FighterRig FighterRigBuilder::build(engine::World& world, const RigOptions& options) const {
  // Looked up before anything is created, so an index outside 0..14 throws with the world
  // untouched.
  const FighterLook& look = fighterLook(options.look);
  const SoundBank& sounds = content_->sounds();
  // A height of 1.96 m gives about 1.09, and 1.68 m about 0.93.
  const float scale = look.height / kSkeletonHeight;

  FighterRig rig;
  rig.look = options.look;
  rig.root = &world.create(std::string(look.name) + " rig");
  if (!options.shown) rig.root->setActive(false);
  rig.root->transform().setPosition(options.position);
  rig.root->transform().setRotation(engine::eulerDegrees(0.0f, options.yawDegrees, 0.0f));

  rig.fighter = &world.create(std::string(look.name), *rig.root);
  rig.fighter->transform().setLocalScale(glm::vec3(scale));
  rig.model = &child(world, *rig.fighter, "Model", glm::vec3(0.0f));
  // The camera looks across the fighter from its right-hand side, so the opponent stands to
  // the right of the screen and "Horizontal" walks toward it.
  rig.cameraTracker = &child(world, *rig.fighter, "CameraTracker", glm::vec3(0.0f, 1.2f, 0.0f), kCameraTrackerYawDegrees);
  // Stands in front and to one side, 0.95 each way before scaling; yaw 225 points its +Z axis
  // along (-0.71, 0, -0.71), back toward the fighter's upright axis.
  rig.cineTracker = &child(world, *rig.fighter, "CineTracker", glm::vec3(0.95f, 1.64f, 0.95f), 225.0f, 0.0f);
  // linkOpponents makes this the point that the opponent's IKControl is given to look at.
  rig.headMark = &child(world, *rig.fighter, "HeadMark", glm::vec3(0.0f, 1.62f, 0.05f));

  rig.animator = &rig.fighter->addComponent<engine::Animator>();
  rig.animator->setController(&content_->fighterController(), &content_->skeleton());
  // A fighter's size is its look only: every fighter steps and lunges the clips' distances, so
  // a tall one reaches no farther than a short one.
  rig.animator->scaleRootMotion = false;

  rig.stats = &rig.fighter->addComponent<User_Stats>();
  rig.stats->SetStamina = true;
  rig.stats->UserCam = options.userCam;
  rig.stats->CameraTracker = &rig.cameraTracker->transform();
  rig.stats->CineTracker = &rig.cineTracker->transform();

  rig.hit = &rig.fighter->addComponent<HitReaction>();
  rig.hit->SlowmotionKO = true;
  rig.hit->HitSFXlow = {&sounds.clip(SoundBank::kHitLight1), &sounds.clip(SoundBank::kHitLight2)};
  rig.hit->BlockSFXlow = {&sounds.clip(SoundBank::kBlock1), &sounds.clip(SoundBank::kBlock2)};
  rig.hit->HardHitBoom = &sounds.clip(SoundBank::kHitHard);

  rig.body = &world.create("Body", *rig.root);
  // The body hangs from the root, not from the fighter, so it does not inherit the fighter's scale
  // and needs its own.
  rig.body->transform().setLocalScale(glm::vec3(scale));
  rig.bodyAnimator = &rig.body->addComponent<engine::Animator>();
  rig.bodyAnimator->setController(&content_->bodyController(), &content_->skeleton());
  rig.body->setActive(false);

  rig.swap = &rig.fighter->addComponent<User_StateModifier>();
  rig.swap->Deadbody = rig.body;
  // This is the drawn child, not rig.fighter, which carries the components, this one included.
  rig.swap->Player = rig.model;

  rig.ik = &rig.fighter->addComponent<IKControl>();
  rig.ik->ikActive = true;

  rig.audio = &rig.fighter->addComponent<AudioControl>();
  rig.audio->MovementSounds = true;
  rig.audio->WeaponSounds = true;
  rig.audio->PainSounds = true;
  rig.audio->getupSFX = &sounds.clip(SoundBank::kGetUp);
  rig.audio->swishSFX = &sounds.clip(SoundBank::kSwish);
  rig.audio->swashSFX = &sounds.clip(SoundBank::kSwash);
  rig.audio->pain1 = &sounds.clip(SoundBank::kPain1);
  rig.audio->pain2 = &sounds.clip(SoundBank::kPain2);
  rig.audio->pain3 = &sounds.clip(SoundBank::kPain3);

  // Only a computer rig gets this component. It starts disabled, and Bout's setUp enables it once
  // linkOpponents has given the fighter a target.
  if (options.computer) {
    rig.ai = &rig.fighter->addComponent<AIControlInput>();
    rig.ai->DistanceToKeep = kFightingDistance;
    rig.ai->DistanceToMoveBack = kBackOffDistance;
    rig.ai->enabled = false;
  }
  // After HitReaction, so that it hears each blow once it has been resolved.
  rig.tally = &rig.fighter->addComponent<BlowTally>();
  return rig;
}

// Call it after both rigs are built. Each side gets two pointers to the other: the fighter's
// transform as Target and the head mark to look at. They point at world objects, not at the
// FighterRig structs, so the structs may be copied afterwards.
void FighterRigBuilder::linkOpponents(FighterRig& a, FighterRig& b) {
  a.stats->Target = &b.fighter->transform();
  b.stats->Target = &a.fighter->transform();
  a.ik->lookObj = &b.headMark->transform();
  b.ik->lookObj = &a.headMark->transform();
}

}  // namespace game
