#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class InjectionDevice;
}

namespace game {

class User_Stats;

// A scripted keyboard player: it boxes by pressing the game's own controls ("Horizontal",
// "Punch", "Kick", "Block") through an injection device, exactly as a player at the keyboard
// would, for the fighter whose record is Fighter (steered by the keyboard step, SetInput).
// Each frame it steps in while the opponent is beyond Reach, holds the guard while the
// opponent attacks within GuardRange, and otherwise throws a blow in reach every Tempo game
// seconds, every third one a kick. Presses reach the game from the next frame, as a device's do.
//
// Fighter is a scene link that must lead to a record with a Target; without one it presses
// nothing. Its presses share the world's input with any real device.
class ScriptedBoxer : public engine::Component {
  ENGINE_COMPONENT(ScriptedBoxer)
 public:
  ScriptedBoxer();
  ~ScriptedBoxer() override;

  User_Stats* Fighter = nullptr;
  float Reach = 1.15f;       // metres between centres within which it stops stepping in and strikes
  float GuardRange = 1.8f;   // metres within which an attacking opponent makes it block
  float Tempo = 0.45f;       // game seconds between its blows

 protected:
  void onCreate() override;
  void onFrame() override;

 private:
  std::unique_ptr<engine::InjectionDevice> keys_;
  float sinceBlow_ = 0.0f;
  int blows_ = 0;
  bool released_ = true;  // the last blow's button has been let go
  bool guarding_ = false;
  float stepping_ = 0.0f;
};

}  // namespace game
