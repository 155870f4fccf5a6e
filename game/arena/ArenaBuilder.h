#pragma once
#include <cstdint>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// The objects buildArena made, for the scene to link.
struct Arena {
  engine::GameObject* root = nullptr;    // everything below hangs here
  engine::GameObject* ring = nullptr;    // canvas, apron, posts, turnbuckles, ropes
  engine::GameObject* crowd = nullptr;   // the spectators (hide it to empty the stands)
  engine::GameObject* lights = nullptr;  // overhead rig and the lights
  int spectators = 0;
};

// Builds the hall of a fight: the raised ring (canvas, apron, four posts with turnbuckles,
// three ropes a side) with the measures of RingDimensions.h, the hall floor, a barrier, tiered
// stands on four sides with a crowd of a few hundred animated spectators drawn instanced, the
// overhead light rig with a shadow-casting key light and spot lights on the canvas, and the
// scene's ambient light and fog. Spectators' looks and motion come from seed, so the same
// seed gives the same crowd. Call it inside a scene builder; the objects end with the scene.
Arena buildArena(engine::World& world, uint64_t seed = 1);

}  // namespace game
