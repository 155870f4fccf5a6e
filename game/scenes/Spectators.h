#pragma once
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

struct Arena;
class FighterContent;

// The animated spectators of the fight's stands: kSpectatorsPerSide on the front row of each of
// the four stands, seated on the bench and facing the ring, each a humanoid figure with an
// Animator playing the content's spectator controller and a CrowdState choosing its variant
// ("animID" 0 to 2), whether it claps and whether it is on its feet cheering, by a fixed
// pattern (no random draw of either stream). The instanced spectators on those seats are taken
// out of arena's crowd so no two sit in one place; the spectators hang under arena.crowd, so
// hiding it empties the stands of both. A world whose animation system evaluates no poses
// (nothing is drawn) gets none. content must outlive the scene.
inline constexpr int kSpectatorsPerSide = 6;
std::vector<engine::GameObject*> addSpectators(engine::World& world, const FighterContent& content, Arena& arena);

}  // namespace game
