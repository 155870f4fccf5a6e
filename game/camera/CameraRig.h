#pragma once
#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace game {

class CameraSubject;

// The fight camera rig. Each frame, while the director (the CameraSubject on the object tagged
// "GameSettings", the match director, looked up once at start) is present and live, the rig's object closes
// MoveSpeed of the gap to the midpoint of the two fighters, takes the world rotation of the
// player's CameraTracker, and the camera holder either shakes (while ShakeTimer >= 0: a random
// offset of radius ShakeAmount in the world x-y plane is added, the holder is kept within
// MaxWander of its rest, then the timer counts down by the frame time) or settles toward its parent's origin by MoveSpeed. The weights are per
// frame, so follow and settling go on during a pause while a shake's timer does not.
//
// The fighters are taken from the director's player and opponent in the first such frame and
// followed from the next. Required once following: MainCamHolder, and a User_Stats with a
// CameraTracker on the player (a clear std::logic_error otherwise). The rig owns nothing.
class CameraRig : public engine::Component {
  ENGINE_COMPONENT(CameraRig)

 private:
  engine::Transform* Player = nullptr;
  engine::Transform* Enemy = nullptr;

 public:
  // Per-frame interpolation weight of the follow and of the holder's settling, in [0, 1].
  float MoveSpeed = 0.2f;
  // Seconds of shake left (game time); the holder shakes while this is 0 or more.
  float ShakeTimer = 0.0f;
  // Radius in world units of each frame's random shake offset.
  float ShakeAmount = 0.0f;
  // How far a shake may wander the holder from its rest (its parent's origin), world units.
  float MaxWander = 0.12f;
  // False: ShakeCamera is ignored (the player turned camera shake off); only the picture
  // changes, never the fight.
  bool Shakes = true;

 private:
  CameraSubject* GameSets = nullptr;

 public:
  // The game camera; the director places it, the rig never moves it.
  engine::Transform* GameCamera = nullptr;
  // The holder that shakes and settles; its world pose is also the gameplay viewpoint.
  engine::Transform* MainCamHolder = nullptr;

  // Starts a shake of radius ShakePwr (world units) lasting ShakeDur game seconds, replacing
  // any shake under way (nothing while Shakes is false). A duration of 0 shakes exactly one
  // frame.
  // Hit resolution reaches it as the message "ShakeCamera" with the two reals.
  void ShakeCamera(float ShakePwr, float ShakeDur);

  static inline const engine::Messages<CameraRig> kMessages{
      {"ShakeCamera", &CameraRig::ShakeCamera},
  };
  const engine::MessageTable* messages() const override { return &kMessages; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  void follow();
  void bind();
  void shakeOrSettle();
};

}  // namespace game
