#pragma once
#include "engine/audio/SoundClip.h"

namespace game {

// Three strikes of a small ring bell (mono, 48 kHz, 2.2 s, peak at -1 dBFS), deterministic.
engine::SoundClip makeRoundBell();
// The bell made once for the process and kept for its life (components may keep the pointer).
const engine::SoundClip& roundBell();

}  // namespace game
