#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputEvent.h"

namespace game {

// What reached the game in one frame from outside: the time step, the window's focus and
// size when they changed, and the device events in arrival order; and a short hash of the
// state the frame ended in.
struct ReplayFrame {
  float seconds = 0.0f;                // real seconds the frame was ticked with (after the cap)
  std::optional<bool> focused;         // the window's focus, from this frame on
  std::optional<glm::vec2> screen;     // the UI's screen size in pixels, from this frame on
  std::vector<engine::InputEvent> events;
  std::optional<uint32_t> hash;        // StateCheck::frameHash at the frame's end, when recorded

  bool operator==(const ReplayFrame&) const = default;
};

}  // namespace game
