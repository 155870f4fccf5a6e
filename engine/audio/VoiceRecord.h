#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/audio/AudioBus.h"

namespace engine {

// What one voice is: its clip, where it sounds, how loud, when it began and who began it.
// The mixer's history keeps one as each voice starts; its list of active voices gives them as
// they are now (a voice that follows its source moves with it).
struct VoiceRecord {
  uint64_t voiceId = 0;    // the mixer's id of the voice, never 0
  std::string clipName;
  // World position in metres; none for a 2D voice (spatial blend 0).
  std::optional<glm::vec3> position;
  float volume = 0.0f;     // the voice's own volume after clamping, [0, 1]
  // Channel gains: volume x distance and pan, before the bus and master volumes; [0, 1].
  float left = 0.0f;
  float right = 0.0f;
  double gameTime = 0.0;   // scaled seconds at the start
  uint64_t frame = 0;      // the world frame in which it started
  std::string sourceName;  // the object of its audio player; empty for a sound at a point
  AudioBus bus = AudioBus::Sfx;
  bool loop = false;
  bool oneShot = false;    // fire-and-forget: a sound at a point or an audio player's one-shot
  bool paused = false;
};

}  // namespace engine
