/*
 * Turns a fighter's animation events into one-shot sounds: each handler pairs a clip with its
 * group's switch and volume, and one shared helper decides whether it plays.
 */
#include "game/fighter/AudioControl.h"

#include "engine/audio/Mixer.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

namespace {
constexpr float kMovementVolume = 0.8f;
constexpr float kWeaponVolume = 0.8f;
constexpr float kPainVolume = 1.0f;
}  // namespace

void AudioControl::SwishSFX() { cue(WeaponSounds, swishSFX, kWeaponVolume); }
void AudioControl::SwashSFX() { cue(WeaponSounds, swashSFX, kWeaponVolume); }
void AudioControl::GetUpSFX() { cue(MovementSounds, getupSFX, kMovementVolume); }
void AudioControl::PainSFX1() { cue(PainSounds, pain1, kPainVolume); }
void AudioControl::PainSFX2() { cue(PainSounds, pain2, kPainVolume); }
void AudioControl::PainSFX3() { cue(PainSounds, pain3, kPainVolume); }

// Both tests come before the clip is dereferenced, so a switch may be on while its clip is still
// null.
void AudioControl::cue(bool enabled, const engine::SoundClip* clip, float volume) {
  if (!enabled || !clip) return;
  if (auto* mixer = world().system<engine::Mixer>()) mixer->playClipAtPoint(*clip, transform().position(), volume);
}

}  // namespace game
