#pragma once
#include "engine/core/Component.h"

namespace game {

class GameuiManager;

// The fight scene's ways into the pause besides the HUD's pause button: the Escape/back key
// and a controller's Start toggle the pause screen, and losing the window's focus pauses.
// Nothing happens once an end screen or the loading screen is up, so a pause can never hold
// back a scene change or cover the results.
//
// Manager is the scene's GameuiManager (a required link, not owned).
// The platform reports focus by sending "OnApplicationFocus" with 1 (focused) or 0 (lost) to
// the scene's objects.
class PauseShortcuts : public engine::Component {
  ENGINE_COMPONENT(PauseShortcuts)
 public:
  GameuiManager* Manager = nullptr;

  // 0: the window lost focus, so the fight pauses. 1: nothing (the player resumes).
  void OnApplicationFocus(int focused);

  static inline const engine::Messages<PauseShortcuts> kMessages{
      {"OnApplicationFocus", &PauseShortcuts::OnApplicationFocus},
  };
  const engine::MessageTable* messages() const override { return &kMessages; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  bool canPause();
};

}  // namespace game
