#pragma once
#include "engine/core/Component.h"

namespace game {

// The Escape/back key leaves for the first scene (build index 0): every frame in which the key
// went down, the time scale is set to 1 (a pause or slow motion is never carried over) and
// scene 0 is loaded. Without a scene 0 it logs that and does nothing.
class ExitOut : public engine::Component {
  ENGINE_COMPONENT(ExitOut)

 protected:
  void onFrame() override;
};

}  // namespace game
