#include "game/camera/CameraRig.h"

#include <stdexcept>

#include <glm/geometric.hpp>
#include <string>

#include "engine/core/MissingLink.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/fighter/User_Stats.h"
#include "game/camera/CameraSubject.h"

namespace game {

void CameraRig::ShakeCamera(float ShakePwr, float ShakeDur) {
  if (!Shakes) return;
  ShakeTimer = ShakeDur;
  ShakeAmount = ShakePwr;
}

void CameraRig::onStart() {
  engine::requireLink(*this, MainCamHolder, "MainCamHolder (the transform that shakes)", "set it in the scene builder");
  engine::GameObject* settings = world().findWithTag("GameSettings");
  if (!settings) return;
  for (const auto& c : settings->components())
    if (auto* subject = dynamic_cast<CameraSubject*>(c.get())) {
      GameSets = subject;
      return;
    }
}

void CameraRig::onFrame() {
  if (!GameSets || !GameSets->subjectLive()) return;
  if (Player && Enemy)
    follow();
  else
    bind();
  shakeOrSettle();
}

void CameraRig::follow() {
  const glm::vec3 player = Player->position();
  const glm::vec3 enemy = Enemy->position();
  const glm::vec3 midpoint = (player - enemy) * 0.5f + enemy;
  transform().setPosition(engine::lerp(transform().position(), midpoint, MoveSpeed));

  const User_Stats* stats = Player->gameObject().getComponent<User_Stats>();
  if (!stats || !stats->CameraTracker)
    engine::missingLink(*this, "a player with a User_Stats whose CameraTracker is set (it follows \"" +
                                   Player->gameObject().name() + "\")",
                        "set CameraTracker in the fighter rig's builder");
  transform().setRotation(stats->CameraTracker->rotation());
}

void CameraRig::bind() {
  if (engine::GameObject* p = GameSets->subjectPlayer(); !Player && p) Player = &p->transform();
  if (engine::GameObject* e = GameSets->subjectEnemy(); !Enemy && e) Enemy = &e->transform();
}

void CameraRig::shakeOrSettle() {
  if (ShakeTimer >= 0.0f) {
    // Only seen: the shake draws on presentation's stream, so how often the camera shakes (or
    // whether a camera runs at all) never changes who wins.
    const glm::vec2 offset = world().presentationRandom().insideUnitCircle() * ShakeAmount;
    MainCamHolder->setPosition(MainCamHolder->position() + glm::vec3(offset.x, offset.y, 0.0f));
    // A shake wanders by the sum of its offsets; blow after blow that sum walks off (metres
    // over a round), so the wander is held within MaxWander of the holder's rest.
    const glm::vec3 wander = MainCamHolder->localPosition();
    if (const float d = glm::length(wander); d > MaxWander) MainCamHolder->setLocalPosition(wander * (MaxWander / d));
    ShakeTimer -= world().time().deltaTime;
  } else {
    MainCamHolder->setLocalPosition(engine::lerp(MainCamHolder->localPosition(), glm::vec3(0.0f), MoveSpeed));
  }
}

}  // namespace game
