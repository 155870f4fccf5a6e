#pragma once
#include "engine/audio/SoundClip.h"

namespace game {

// Three strikes of a small ring bell (mono, 48 kHz, 2.2 s, peak at -1 dBFS), deterministic.
// A scene plays it from the sound bank (arena_sounds::kBell), where it is made once.
engine::SoundClip makeRoundBell();

}  // namespace game
