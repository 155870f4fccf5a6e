/*
 * Creates the sound objects of a scene, one with its track left open and one with a fixed clip
 * that starts by itself. Both keep pointers into the bank.
 */
#include "game/scenes/AmbienceBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/ambience/MusicMan.h"
#include "game/sound/SoundBank.h"

namespace game {

engine::GameObject& addMusic(engine::World& world, const SoundBank& bank, std::span<const std::string_view> tracks,
                             float volume) {
  engine::GameObject& o = world.create("Music");
  auto& player = o.addComponent<engine::AudioSource>();
  player.loop = true;
  player.volume = volume;
  player.bus = engine::AudioBus::Music;
  // No clip is set on the player above, since the track comes from MusicList.
  auto& music = o.addComponent<MusicMan>();
  music.Sounds = &bank;
  for (std::string_view name : tracks) music.MusicList.emplace_back(name);
  return o;
}

engine::GameObject& addCrowdLoop(engine::World& world, const SoundBank& bank, float volume) {
  engine::GameObject& o = world.create("CrowdLoop");
  auto& player = o.addComponent<engine::AudioSource>();
  // Points into bank rather than holding a clip of its own.
  player.clip = &bank.clip(arena_sounds::kCrowdLoop);
  player.loop = true;
  player.volume = volume;
  player.playOnAwake = true;
  return o;
}

}  // namespace game
