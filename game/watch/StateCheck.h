#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class World;
}

namespace game {

class FKManage;

// A fingerprint of a world's simulation state at the end of a frame: a hash over a few named
// values (in a fight both fighters' position, rotation, health, stamina and animation state
// and the round clock; always the scene, the game clock, the fight's random stream and the
// result shown), kept
// with the values so that a mismatch can say which one differs. Values are text, reals
// written exactly (hexadecimal), so equal text means equal bits.
struct StateCheck {
  uint64_t frame = 0;  // the world's frame count
  uint64_t hash = 0;
  std::vector<std::pair<std::string, std::string>> values;  // name, value; in a fixed order

  // Reads world as it stands; reads only, changes nothing.
  static StateCheck take(engine::World& world);
  // A short fingerprint of the same state, cheap enough for every frame: the numbers' bits
  // and the state names, no text made. fight is the scene's director (null outside a fight).
  static uint32_t frameHash(engine::World& world, const FKManage* fight);
  // The scene's director, looked for once per scene load (shown or not); null outside a fight.
  class FightFinder {
   public:
    const FKManage* find(engine::World& world);

   private:
    int loads_ = -1;
    const FKManage* fight_ = nullptr;
  };
  // The hash of values (FNV-1a over "name=value;" for each).
  static uint64_t hashOf(const std::vector<std::pair<std::string, std::string>>& values);
  // Where replayed (this) differs from recorded: "opponent.health: recorded 72.5 (0x1.22p+6),
  // replayed 70 (0x1.18p+6)" for the first value that differs, or that a value is missing;
  // nothing when the hashes and values agree.
  std::optional<std::string> differenceFrom(const StateCheck& recorded) const;

  bool operator==(const StateCheck&) const = default;
};

}  // namespace game
