#pragma once
#include "engine/core/Component.h"

namespace game {

// Turns its object about the world's up axis at DegreesPerSecond (game time: a pause stops
// it), as a fighter on show in the menu turns.
class TurnTable : public engine::Component {
  ENGINE_COMPONENT(TurnTable)
 public:
  float DegreesPerSecond = 12.0f;

 protected:
  void onFrame() override;
};

}  // namespace game
