#pragma once

namespace engine {
class GameObject;
}

namespace game {

// What the fight camera rig follows, as the match director tells it. The rig finds it on the
// object tagged "GameSettings"; the director implements it, so the camera needs nothing of the
// director but these three answers.
class CameraSubject {
 public:
  // The player's fighter and the opponent, once the director has them (null before).
  virtual engine::GameObject* subjectPlayer() const = 0;
  virtual engine::GameObject* subjectEnemy() const = 0;
  // False while the rig must stand still and not shake (the director is disabled).
  virtual bool subjectLive() const = 0;

 protected:
  ~CameraSubject() = default;
};

}  // namespace game
