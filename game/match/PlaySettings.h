#pragma once
#include "game/match/ControlSetUp.h"

namespace game {

// The player's settings that change how a fight plays out, beside the input bindings. A
// replay carries them with its inputs so that it plays back the same fight; settings that only
// change the picture or the sound (camera shake, hit flashes, volumes) are not among them.
struct PlaySettings {
  ControlSetUp controls = ControlSetUp::Keyboard;
  // Block: false holds the guard while the button is held; true raises it on one press and
  // lowers it on the next.
  bool blockToggle = false;
  bool koSlowMotion = true;  // the knock-out plays out in slow motion

  bool operator==(const PlaySettings&) const = default;
};

}  // namespace game
