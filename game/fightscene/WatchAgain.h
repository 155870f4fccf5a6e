#pragma once
#include "engine/core/Component.h"

namespace game {

// The results panels' "Watch again" button: pressing it asks for the fight just ended to be
// played again from its replay. The program looks for the request between frames
// (requested()) and takes it (take()); a run that keeps no replay of its last fight ignores it.
class WatchAgain : public engine::Component {
  ENGINE_COMPONENT(WatchAgain)
 public:
  // The button's message.
  void Watch() { requested_ = true; }
  bool requested() const { return requested_; }
  // Clears the request and says whether there was one.
  bool take() {
    const bool was = requested_;
    requested_ = false;
    return was;
  }

  static inline const engine::Messages<WatchAgain> kMessages{
      {"Watch", &WatchAgain::Watch},
  };
  const engine::MessageTable* messages() const override { return &kMessages; }

 private:
  bool requested_ = false;
};

}  // namespace game
