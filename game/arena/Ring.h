#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "game/arena/RingDimensions.h"

namespace engine {
class Transform;
}

namespace game {

// The ring: keeps the fighters inside the ropes and out of each other. Its object's position
// is the centre of the canvas and its rotation the ring's axes. Each physics step and each
// frame, every shown fighter in Fighters is first pushed apart from the others until their
// centres are at least MinSeparation apart on the canvas, then clamped so that its centre stays
// BodyRadius inside the ropes. Heights are never touched. Fighters are scene links, not owned;
// null entries and hidden fighters (a knocked-out fighter) are skipped.
class Ring : public engine::Component {
  ENGINE_COMPONENT(Ring)
 public:
  // Half the width of the square inside the ropes, metres (the arena's ropes stand there).
  float RopeHalfWidth = ring::kHalfInside;
  // How far a fighter's centre stays from the ropes, metres (about a body's width).
  float BodyRadius = ring::kHalfInside - ring::kFighterLimit;
  // Closest two fighters' centres may come, metres (two bodies touching, guards up).
  float MinSeparation = 0.7f;
  std::vector<engine::Transform*> Fighters;

  // Applies the rule now (also what the physics and frame steps do).
  void enforce();

 protected:
  void onPhysicsStep() override { enforce(); }
  void onFrame() override { enforce(); }

 private:
  // Working buffers, kept between steps so that a step allocates nothing.
  std::vector<engine::Transform*> live_;
  std::vector<glm::vec3> local_;
  std::vector<glm::vec3> placed_;
  // Whether the ring stood at the world's origin, unturned and unscaled, at the world's
  // transform count alignedAt_ (0: not looked yet). Its frame is then the world's.
  uint64_t alignedAt_ = 0;
  bool aligned_ = false;
  // live_ is the shown fighters of pickedFrom_ while the world's shown version is pickedAt_.
  std::vector<engine::Transform*> pickedFrom_;
  uint64_t pickedAt_ = 0;
  bool picked_ = false;
  // The world's transform count after a step that moved no one, with the sizes it used
  // (0: none such): while the ring stays as it was and those fighters stand where they were
  // (turning does not count), the next step would read the same positions and move no one
  // either.
  uint64_t settledAt_ = 0;
  float settledSizes_[3] = {};
};

}  // namespace game
