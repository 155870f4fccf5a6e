#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class User_Stats;

// Replaces a knocked-out fighter by its body. One per fighter, beside its User_Stats. In the
// first frame in which the record's Alive is false it shows Deadbody, gives it Player's world
// position and rotation, detaches it to the scene root (keeping that pose) and hides its own
// object, the live fighter, which ends every further call; the swap is one-way.
//
// Required: a User_Stats on the same object, Deadbody and Player (std::logic_error at start
// otherwise). The director reads Deadbody's shown flag as the sign of the knock-out.
class User_StateModifier : public engine::Component {
  ENGINE_COMPONENT(User_StateModifier)

 private:
  User_Stats* US_Script = nullptr;

 public:
  // The fighter's body, hidden at the start; it is not owned.
  engine::GameObject* Deadbody = nullptr;
  // The part of the fighter whose world pose the body takes.
  engine::GameObject* Player = nullptr;

 protected:
  void onCreate() override;
  void onStart() override;
  void onFrame() override;
};

}  // namespace game
