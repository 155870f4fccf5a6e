#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class World;
}

namespace game {

// What a world carries into a fight scene from before it, taken as the scene loads (the old
// scene's objects gone, the new one not yet built): both random streams, the clocks and the
// physics step's backlog, the input as folded in so far, and the UI's pointers and held
// navigation. With the saved progress, the settings and the bindings (kept beside it in a
// replay's header) and the frames from that one on, it plays the fight exactly as it went.
struct FightStart {
  engine::Random::State random;
  engine::Random::State presentationRandom;
  double scaledTime = 0.0;  // game seconds, as the load has set them
  double realTime = 0.0;
  double physicsBacklog = 0.0;
  engine::Input::Snapshot input;
  std::optional<engine::EventSystem::Snapshot> ui;  // none in a world without an event system

  // Reads world as it stands (call it from a system's onSceneLoad); reads only.
  static FightStart take(engine::World& world);
  // Puts it into world at the same point of its own load of the fight scene. world's bindings
  // must be the ones it was taken under.
  void applyTo(engine::World& world) const;

  // One line of JSON, reals exact to the bit.
  std::string text() const;
  // Reads text(); throws std::runtime_error saying what is wrong (malformed, a clock that is
  // not finite and 0 or more, a physics backlog outside [0, 1) s).
  static FightStart parse(std::string_view text);

  bool operator==(const FightStart& other) const { return text() == other.text(); }
};

}  // namespace game
