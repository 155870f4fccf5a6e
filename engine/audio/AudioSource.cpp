/*
 * Holds the id of one main voice and forwards requests about it to the world's Mixer, which is
 * looked up on each call rather than stored. Only starting a sound warns of a missing mixer; the
 * other calls then quietly do nothing or return false. All warnings share one flag, so the first
 * silences the rest for that source.
 */
#include "engine/audio/AudioSource.h"

#include <string>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void AudioSource::warnOnce(std::string_view what) {
  if (warned_) return;
  warned_ = true;
  world().log().warning("AudioSource on \"" + gameObject().name() + "\": " + std::string(what));
}

Mixer* AudioSource::mixer() {
  Mixer* m = world().system<Mixer>();
  if (!m) warnOnce("the world has no Mixer, so nothing is heard; add one with world.addSystem");
  return m;
}

void AudioSource::onStart() {
  if (playOnAwake && clip) play();
}

void AudioSource::play() {
  if (!clip) {
    warnOnce("play() with no clip; set clip first");
    return;
  }
  if (!isActiveAndEnabled()) {
    warnOnce("play() while the object is hidden or the source disabled; nothing plays");
    return;
  }
  Mixer* m = mixer();
  if (!m) return;
  // The old voice has to be ended while its id is still held, because the next line overwrites it.
  m->stop(voice_);
  voice_ = m->playFromSource(*this, *clip, false, 1.0f);
}

void AudioSource::stop() {
  if (Mixer* m = world().system<Mixer>()) m->stop(voice_);
  voice_ = 0;
}

void AudioSource::pause() {
  if (Mixer* m = world().system<Mixer>()) m->setPaused(voice_, true);
}

void AudioSource::unPause() {
  if (Mixer* m = world().system<Mixer>()) m->setPaused(voice_, false);
}

bool AudioSource::isPlaying() const {
  const Mixer* m = world().system<Mixer>();
  return m && m->isActive(voice_) && !m->isPaused(voice_);
}

bool AudioSource::isPaused() const {
  const Mixer* m = world().system<Mixer>();
  return m && m->isPaused(voice_);
}

void AudioSource::playOneShot(const SoundClip& oneShot, float volumeScale) {
  if (!isActiveAndEnabled()) {
    warnOnce("playOneShot() while the object is hidden or the source disabled; nothing plays");
    return;
  }
  // Nothing is stored in voice_, so stop() and pause() on this source do not address the one-shot.
  if (Mixer* m = mixer()) m->playFromSource(*this, oneShot, true, volumeScale);
}

void AudioSource::playOneShot(const SoundClip* oneShot, float volumeScale) {
  if (!oneShot) {
    warnOnce("playOneShot() with no clip");
    return;
  }
  playOneShot(*oneShot, volumeScale);
}

}  // namespace engine
