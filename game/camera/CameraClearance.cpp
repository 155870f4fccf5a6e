#include "game/camera/CameraClearance.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/DetMath.h"
#include "engine/core/MathUtil.h"
#include "engine/core/MissingLink.h"
#include "engine/core/Transform.h"

namespace game {

namespace {

// Risen a little past the post's top: easing closes on its target without reaching it.
constexpr float kOverTop = 0.08f;

}  // namespace

void CameraClearance::onStart() {
  engine::requireLink(*this, Aim, "Aim (the rig's object)", "set it in the scene builder");
  engine::requireLink(*this, Lift, "Lift (the transform that rises)", "set it in the scene builder");
  engine::requireLink(*this, Tilt, "Tilt (the transform that pitches)", "set it in the scene builder");
  engine::requireLink(*this, Camera, "Camera (the game camera)", "set it in the scene builder");
  liftRest_ = Lift->localPosition();
  tiltRest_ = Tilt->localRotation();
}

float CameraClearance::riseNeeded(const glm::vec3& camera, const glm::vec3& aim) const {
  const glm::vec2 c{camera.x, camera.z}, a{aim.x, aim.z};
  const glm::vec2 d = a - c;
  const float len2 = glm::dot(d, d);
  float rise = 0.0f;
  for (const glm::vec3& post : Posts) {
    const glm::vec2 p{post.x, post.z};
    const float t = len2 > 1e-8f ? std::clamp(glm::dot(p - c, d) / len2, 0.0f, 1.0f) : 0.0f;
    if (glm::length(c + d * t - p) >= PostRadius) continue;
    const float top = post.y + PostHeight + kOverTop;
    // Height of the line above the post: the camera's share (1 - t) of it is what rising adds.
    const float over = camera.y * (1.0f - t) + aim.y * t;
    if (over > top - kOverTop) continue;
    rise = std::max(rise, t < 0.999f ? (top - over) / (1.0f - t) : MaxRise);
  }
  return std::min(rise, MaxRise);
}

void CameraClearance::onFrame() {
  const glm::vec3 aim = Aim->position() + glm::vec3(0.0f, AimHeight, 0.0f);
  // Tested from where the camera would stand unraised, so the rise does not hide its own cause.
  const glm::vec3 up = Lift->parent() ? Lift->parent()->rotation() * glm::vec3(0, 1, 0) : glm::vec3(0, 1, 0);
  const glm::vec3 resting = Camera->position() - up * rise_;
  rise_ = engine::lerp(rise_, riseNeeded(resting, aim), Weight);
  Lift->setLocalPosition(liftRest_ + glm::vec3(0.0f, rise_, 0.0f));

  // Pitch down by the angle the rise adds, seen from the aim point.
  const glm::vec3 flat = resting - aim;
  const float across = std::max(glm::length(glm::vec2(flat.x, flat.z)), 0.1f);
  const float extra = engine::det::atan2(flat.y + rise_, across) - engine::det::atan2(flat.y, across);
  Tilt->setLocalRotation(tiltRest_ * engine::angleAxis(extra, glm::vec3(1.0f, 0.0f, 0.0f)));
}

}  // namespace game
