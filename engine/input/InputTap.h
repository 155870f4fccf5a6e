#pragma once
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

// Sees every frame's input where it enters the game: Input::beginFrame hands the tap the
// frame's time step (real seconds, after the stall cap) and the events queued since the last
// frame, in arrival order, before folding them in. A tap that records reads them; one that
// plays a recording back replaces them (what the devices queued is then dropped).
class InputTap {
 public:
  virtual ~InputTap() = default;
  virtual void onFrameInput(float realDeltaSeconds, std::vector<InputEvent>& events) = 0;
};

}  // namespace engine
