/*
 * Attaches drawn figures to a rig's model and to its knocked-out body, both from one look, so that
 * the swap between them keeps the same appearance. The look is figureLook's result plus a
 * waistband colour chosen by the trunks' brightness.
 */
#include "game/content/FighterFigures.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/HumanoidFigure.h"
#include "game/content/FighterFigure.h"
#include "game/content/FighterLooks.h"
#include "game/content/FighterRig.h"

namespace game {

namespace {

void figureOn(engine::GameObject& object, engine::Animator* animator, const engine::Skeleton& skeleton,
              const engine::HumanoidLook& look) {
  // A repeated call changes nothing: the existing figure keeps its animator and look.
  if (object.getComponent<engine::FigureRenderer>()) return;
  auto& f = object.addComponent<engine::FigureRenderer>();
  f.animator = animator;
  f.skeleton = &skeleton;
  f.parts = engine::humanoidFigure(skeleton, look);
}

// The roster look with a waistband that stands out from the trunks: white on dark trunks,
// near black on light ones.
engine::HumanoidLook dressingLook(const FighterLook& look) {
  engine::HumanoidLook h = figureLook(look);
  // The weights expect linear colour, which figureLook has produced. They add up to 1, so trunks
  // of sRGB grey 245 give about 0.91 and get the dark band.
  const float lum = 0.2126f * h.shorts.x + 0.7152f * h.shorts.y + 0.0722f * h.shorts.z;
  h.shortsTrim = lum > 0.35f ? glm::vec3(0.04f) : glm::vec3(0.9f);
  return h;
}

}  // namespace

void addFigures(engine::World&, FighterRig& rig, const engine::Skeleton& skeleton) {
  const engine::HumanoidLook look = dressingLook(fighterLook(rig.look));
  if (rig.model) figureOn(*rig.model, rig.animator, skeleton, look);
  if (rig.body) figureOn(*rig.body, rig.bodyAnimator, skeleton, look);
}

}  // namespace game
