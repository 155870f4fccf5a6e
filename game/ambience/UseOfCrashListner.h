#pragma once
#include "engine/core/Component.h"
#include "engine/core/Messages.h"

namespace game {

// Switches the crash listener on for the whole run. At creation its object is kept across
// scene loads, the listener starts following the world (engine::CrashListener::startListening),
// and "SetHandler" is requested 1 and 3 game seconds later; each call installs the listener's
// crash handlers. Nothing else in the game depends on it. A second hookup (its scene loaded
// again) starts the listener again, which changes nothing, and requests two more calls.
class UseOfCrashListner : public engine::Component {
  ENGINE_COMPONENT(UseOfCrashListner)
 private:
  // Reached only by the delayed calls named "SetHandler".
  void SetHandler();

 public:
  static inline const engine::Messages<UseOfCrashListner> kMessages{
      {"SetHandler", &UseOfCrashListner::SetHandler},
  };
  const engine::MessageTable* messages() const override { return &kMessages; }

 protected:
  void onCreate() override;
};

}  // namespace game
