#pragma once
#include "engine/core/Component.h"

namespace game {

// Hides its own scene object when offThis is called (by a control or an animation event).
// Nothing at creation or per frame.
class CoveFalse : public engine::Component {
  ENGINE_COMPONENT(CoveFalse)
 public:
  void offThis();

  static inline const engine::Messages<CoveFalse> kMessages{{"offThis", &CoveFalse::offThis}};
  const engine::MessageTable* messages() const override { return &kMessages; }
};

}  // namespace game
