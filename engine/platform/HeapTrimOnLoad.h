#pragma once
#include <string>

#include "engine/core/World.h"

namespace engine {

// Gives the heap's free pages back to the system at each scene load of its world
// (giveBackFreeHeapPages), when the old scene has gone and the new one is not yet built: the
// heap then holds the least it holds all run. Changes nothing in the world.
class HeapTrimOnLoad : public WorldSystem {
 public:
  void onPhase(World&, FramePhase) override {}
  void onSceneLoad(World& world, int buildIndex, const std::string& name) override;
};

}  // namespace engine
