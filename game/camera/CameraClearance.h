#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace game {

// Keeps the fight camera from looking at the fighters through a post. Each frame it tests the
// line from Camera to the aim point (Aim's position raised by AimHeight) against every post, an
// upright cylinder of PostRadius from its base up to PostHeight; where one stands in the way,
// Lift rises until the line passes over the post's top (at most MaxRise), and Tilt pitches down
// by as much as keeps the aim point where it was on screen. Both ease there and back by Weight
// of the gap per frame (frames, like the rig's follow, so they go on during a pause).
// Lift is moved along its parent's up axis and Tilt turned about its own x axis, from the poses
// they had when this started; neither is touched by anything else. Camera is only read.
// Required: Aim, Lift, Tilt and Camera (std::logic_error at start otherwise). Owns nothing.
class CameraClearance : public engine::Component {
  ENGINE_COMPONENT(CameraClearance)
 public:
  std::vector<glm::vec3> Posts;  // world positions of the posts' bases
  float PostRadius = 0.25f;      // metres, pads and a margin included
  float PostHeight = 1.65f;      // metres above the base, the cap and a margin included
  engine::Transform* Aim = nullptr;     // what is looked at: the rig's object, amid the fighters
  float AimHeight = 1.2f;               // metres above Aim
  engine::Transform* Lift = nullptr;
  engine::Transform* Tilt = nullptr;
  engine::Transform* Camera = nullptr;
  float Weight = 0.2f;   // per-frame interpolation weight, in [0, 1]
  float MaxRise = 2.5f;  // metres

  // The rise that clears every post for a camera at `camera` looking at `aim`; 0 when none is
  // in the way.
  float riseNeeded(const glm::vec3& camera, const glm::vec3& aim) const;
  // Metres the camera stands raised now.
  float rise() const { return rise_; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  glm::vec3 liftRest_{0.0f};
  glm::quat tiltRest_{1.0f, 0.0f, 0.0f, 0.0f};
  float rise_ = 0.0f;
};

}  // namespace game
