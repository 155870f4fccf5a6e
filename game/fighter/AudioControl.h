#pragma once
#include "engine/core/Component.h"

namespace engine {
struct SoundClip;
}

namespace game {

// A fighter's own sounds on cue from its animation events: attack swings, getting up, pain.
// Each cue, when its group's switch is set, plays its clip once at the fighter's position at
// that moment (the sound stays there) through the world's Mixer; overlapping cues play side
// by side. A cue whose switch is off, whose clip is null, or that finds no Mixer is silent.
// Clips are owned by the sound bank and must outlive the scene.
class AudioControl : public engine::Component {
  ENGINE_COMPONENT(AudioControl)
 public:
  // Enables GetUpSFX.
  bool MovementSounds = false;
  const engine::SoundClip* getupSFX = nullptr;
  // Enables SwishSFX and SwashSFX.
  bool WeaponSounds = false;
  const engine::SoundClip* swishSFX = nullptr;
  const engine::SoundClip* swashSFX = nullptr;
  // Enables PainSFX1..3.
  bool PainSounds = false;
  const engine::SoundClip* pain1 = nullptr;
  const engine::SoundClip* pain2 = nullptr;
  const engine::SoundClip* pain3 = nullptr;

  // Animation events. Swings and getting up play at volume 0.8, pain at 1.
  void SwishSFX();
  void SwashSFX();
  void GetUpSFX();
  void PainSFX1();
  void PainSFX2();
  void PainSFX3();

  static inline const engine::Messages<AudioControl> kMessages{
      {"SwishSFX", &AudioControl::SwishSFX}, {"SwashSFX", &AudioControl::SwashSFX},
      {"GetUpSFX", &AudioControl::GetUpSFX}, {"PainSFX1", &AudioControl::PainSFX1},
      {"PainSFX2", &AudioControl::PainSFX2}, {"PainSFX3", &AudioControl::PainSFX3},
  };
  const engine::MessageTable* messages() const override { return &kMessages; }

 private:
  void cue(bool enabled, const engine::SoundClip* clip, float volume);
};

}  // namespace game
