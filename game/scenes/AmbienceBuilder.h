#pragma once
#include <span>
#include <string_view>

#include "game/sound/ArenaSounds.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class SoundBank;

// A scene's sound beds, each one call from its builder. bank must hold the hall's sounds
// (addArenaSounds) and outlive the scene.
namespace ambience {
inline constexpr float kMusicVolume = 0.35f;  // under the blows and the bell
inline constexpr float kCrowdVolume = 0.3f;   // a murmur, never over the fighters' cues
}  // namespace ambience

// Gives the scene its music: an object "Music" with a looping 2D audio player on the music bus
// and a MusicMan drawing one of tracks (names in bank; the hall's three by default) on
// presentation's stream at this load.
engine::GameObject& addMusic(engine::World& world, const SoundBank& bank,
                             std::span<const std::string_view> tracks = arena_sounds::kMusic,
                             float volume = ambience::kMusicVolume);

// The crowd's murmur under a fight: an object "CrowdLoop" whose 2D audio player loops the
// hall's "crowdLoop" from the scene's first frame, quietly, on the effects bus.
engine::GameObject& addCrowdLoop(engine::World& world, const SoundBank& bank, float volume = ambience::kCrowdVolume);

}  // namespace game
