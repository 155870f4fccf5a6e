#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace game {

// Sits on an animated spectator and, once before its first frame, tells the spectator's
// animator which variant to play and whether to clap or celebrate; it changes nothing after
// that. The spectator controller's parameters "Clap" (bool), "animID" (float) and "Celebrate"
// (bool) are checked when the content loads.
//
// Bad input: a spectator without an Animator throws engine::MissingLinkError at start; a
// controller without one of the parameters throws std::invalid_argument (from the animator).
class CrowdState : public engine::Component {
  ENGINE_COMPONENT(CrowdState)
 public:
  static constexpr const char* kClap = "Clap";
  static constexpr const char* kAnimID = "animID";
  static constexpr const char* kCelebrate = "Celebrate";

  int ID = 0;               // animation variant, pushed as "animID" (3 becomes 3.0)
  bool Clap = false;        // pushed as "Clap"
  bool Celeberate = false;  // pushed as "Celebrate"

 protected:
  void onStart() override;

 private:
  engine::Animator* Anim = nullptr;
};

}  // namespace game
