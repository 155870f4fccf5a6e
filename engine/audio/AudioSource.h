#pragma once
#include <cstdint>
#include <string_view>

#include "engine/audio/AudioBus.h"
#include "engine/core/Component.h"

namespace engine {

class Mixer;
struct SoundClip;

// The audio player of a scene object: one main voice playing clip (play, stop, pause), plus
// any number of fire-and-forget one-shots layered over it. Sound goes through the world's
// Mixer system; in a world without one, nothing is heard and the source warns once.
//
// Fields are read while a voice plays, so volume, pitch, spatialBlend, the distances and bus
// act on playing voices at the end of each frame; clip and loop take effect at the next play().
// Out-of-range values are clamped where used, never rejected.
//
// Hiding the object (or disabling this component) or destroying it ends the main voice; showing
// it again does not resume it. One-shots already started play to their end where the source
// last was.
class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource)
 public:
  static constexpr float kMinPitch = 0.1f;
  static constexpr float kMaxPitch = 4.0f;

  // The clip of the main voice; owned elsewhere (the game's sound bank) and kept alive while
  // it plays. May be null.
  const SoundClip* clip = nullptr;
  float volume = 1.0f;        // [0, 1]
  float pitch = 1.0f;         // playback rate factor, [kMinPitch, kMaxPitch]; NaN counts as 1
  bool loop = false;          // the main voice starts again at its end
  bool playOnAwake = false;   // plays clip (when set) at this component's start step
  float spatialBlend = 0.0f;  // 0 = 2D (same in both ears), 1 = positioned at this object
  float minDistance = 1.0f;   // metres; full volume up to here, then -6 dB per doubling
  float maxDistance = 500.0f; // metres; silent beyond
  AudioBus bus = AudioBus::Sfx;

  // Starts clip from its beginning on the main voice, ending the one already playing. Warns
  // (once per source) and plays nothing when clip is null or unplayable, the object is hidden
  // or this component disabled.
  void play();
  // Ends the main voice (a short fade); one-shots go on.
  void stop();
  // Holds the main voice where it is / lets it go on. Nothing happens without a main voice.
  void pause();
  void unPause();
  // True while the main voice sounds (not when paused or ended).
  bool isPlaying() const;
  bool isPaused() const;

  // Plays clip once over whatever plays, at volume x volumeScale (volumeScale in [0, 1]), from
  // this object's position as it moves. Does not change the main voice. A null clip warns.
  void playOneShot(const SoundClip& clip, float volumeScale = 1.0f);
  void playOneShot(const SoundClip* clip, float volumeScale = 1.0f);

  // The mixer's id of the main voice; 0 when none was started.
  uint64_t voiceId() const { return voice_; }

  // For UI bindings and delayed calls.
  static inline const Messages<AudioSource> kMessages{
      {"Play", &AudioSource::play},
      {"Stop", &AudioSource::stop},
      {"Pause", &AudioSource::pause},
      {"UnPause", &AudioSource::unPause},
  };
  const MessageTable* messages() const override { return &kMessages; }

 protected:
  void onStart() override;

 private:
  Mixer* mixer();
  void warnOnce(std::string_view what);

  uint64_t voice_ = 0;
  bool warned_ = false;
};

}  // namespace engine
