#include "game/ambience/MusicMan.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MissingLink.h"
#include "engine/core/World.h"
#include "game/sound/SoundBank.h"

namespace game {

void MusicMan::onCreate() {
  AS = gameObject().getComponent<engine::AudioSource>();
  if (MusicList.empty()) {
    world().log().warning("MusicMan on \"" + gameObject().name() + "\" has an empty MusicList; the scene has no music");
    return;
  }
  ID = world().presentationRandom().rangeInt(0, static_cast<int>(MusicList.size()));
}

void MusicMan::onStart() {
  if (ID < 0) return;
  engine::requireLink(*this, AS, "an AudioSource on the same object", "the scene's music builder adds it");
  engine::requireLink(*this, Sounds, "Sounds (the bank holding MusicList)", "the scene's music builder sets it");
  // Without a mixer, or one that mixes nothing (headless), nobody hears it: make nothing.
  engine::Mixer* mixer = world().system<engine::Mixer>();
  if (!mixer || !mixer->mixing()) return;
  const std::string& chosen = MusicList[static_cast<std::size_t>(ID)];
  // Free the other tracks before making this one, so that two are never in memory at once.
  for (const std::string& name : MusicList) {
    if (name == chosen) continue;
    const engine::SoundClip* other = Sounds->madeClip(name);
    if (!other) continue;
    mixer->releaseClip(*other);
    Sounds->release(name);
  }
  Sounds->hold(chosen);
  waiting_ = !Sounds->prepare(chosen);
  if (!waiting_) play();
}

void MusicMan::onFrame() {
  if (!waiting_ || !Sounds->prepare(MusicList[static_cast<std::size_t>(ID)])) return;
  waiting_ = false;
  play();
}

void MusicMan::play() {
  playing_ = &Sounds->clip(MusicList[static_cast<std::size_t>(ID)]);
  AS->clip = playing_;
  AS->play();
}

void MusicMan::onDestroy() {
  if (waiting_) {
    Sounds->unhold(MusicList[static_cast<std::size_t>(ID)]);
    waiting_ = false;
    return;
  }
  if (!playing_) return;
  // Another world's MusicMan may free the track once it is let go, so no voice of this world
  // may still be reading it, not even a fading one.
  if (engine::Mixer* mixer = world().system<engine::Mixer>()) mixer->releaseClip(*playing_);
  Sounds->unhold(MusicList[static_cast<std::size_t>(ID)]);
  playing_ = nullptr;
}

}  // namespace game
