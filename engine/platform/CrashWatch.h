#pragma once
#include <string>

#include "engine/core/World.h"

namespace engine {

class CrashListener;

// The crash listener's hookup to one world (added by CrashListener::startListening; the world
// owns it): passes on the scene at every load, the frame count at every frame, and each Error
// line of the world's log, for as long as the listener follows this world.
class CrashWatch : public WorldSystem {
 public:
  CrashWatch(World& world, CrashListener& listener);
  ~CrashWatch() override;
  CrashWatch(const CrashWatch&) = delete;
  CrashWatch& operator=(const CrashWatch&) = delete;

  void onPhase(World& world, FramePhase phase) override;
  bool runsIn(FramePhase phase) const override { return phase == FramePhase::Input; }
  void onSceneLoad(World& world, int buildIndex, const std::string& name) override;

 private:
  World& world_;
  CrashListener& listener_;
  int logListener_ = 0;
};

}  // namespace engine
