#pragma once
#include <string>

#include "engine/core/World.h"
#include "game/watch/ReplayHeader.h"

namespace game {

// Plays a one-fight replay's start: at the world's first load of the fight scene it puts the
// header's FightStart and saved progress into the world, where the recorded world had them
// as that scene loaded. Later loads are left alone. Add it before the world's first frame.
class FightResume : public engine::WorldSystem {
 public:
  // header.start must be set.
  explicit FightResume(const ReplayHeader& header) : start_(*header.start) { progress_.progress = header.progress; }

  void onPhase(engine::World&, engine::FramePhase) override {}
  void onSceneLoad(engine::World& world, int buildIndex, const std::string& name) override;

 private:
  FightStart start_;
  ReplayHeader progress_;  // only its progress is set
  bool done_ = false;
};

}  // namespace game
