#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/World.h"
#include "engine/input/InputTap.h"
#include "game/watch/ReplayFrame.h"
#include "game/watch/ReplayHeader.h"
#include "game/watch/StateCheck.h"

namespace game {

class GameuiManager;

// Records a world's run as a replay (ReplayFile's text), in memory: every frame's time step,
// window focus and screen size (when they change) and device events, as the world's input tap
// sees them, with the frame hash of the state it ended in, and a state check at the end of
// every frame in which game time passes a whole second. It only reads: a recorded run plays
// exactly as it would unrecorded.
//
// Optionally it keeps the latest fight: each time a fight scene's result first shows, the
// replay so far is written (atomically) to a file, to be watched from the frame that fight's
// scene began.
class ReplayRecorder : public engine::WorldSystem, public engine::InputTap {
 public:
  // Starts recording world, which must not have ticked yet and which owns the recorder (it is
  // added as a system and set as the input tap). header.progress is taken from the world's
  // store now; the rest of header is written as given.
  static ReplayRecorder& attach(engine::World& world, ReplayHeader header);

  // The window's focus for the frame about to run (true until told otherwise).
  void setFocus(bool focused) { focus_ = focused; }
  // Where the latest fight is kept; "" (the default) keeps none. A write that fails is logged
  // once as a warning and tried again at the next fight.
  void keepLastFightIn(std::string path) { lastFightPath_ = std::move(path); }
  const std::string& lastFightPath() const { return lastFightPath_; }
  // The fight scene now up has shown its result and been kept (its file may still have failed).
  bool lastFightKept() const { return !lastFightPath_.empty() && fightResultKept_; }
  // The replay of everything recorded so far, ending with a check of the world as it now is
  // (call it between frames), watched from showFrom.
  std::string text(uint64_t showFrom = 1);
  uint64_t frames() const { return frames_; }

  void onFrameInput(float realDeltaSeconds, std::vector<engine::InputEvent>& events) override;
  void onPhase(engine::World& world, engine::FramePhase phase) override;
  void onSceneLoad(engine::World& world, int buildIndex, const std::string& name) override;
  void onObjectDestroyed(engine::World& world, engine::GameObject& object) override;

 private:
  explicit ReplayRecorder(engine::World& world, std::string header);
  void keepLastFight();

  engine::World* world_;
  std::string header_;
  std::string body_;
  uint64_t frames_ = 0;
  uint64_t lastCheckFrame_ = 0;
  double lastSecond_ = 0.0;  // the whole second of game time last checked
  float lastSeconds_;        // the time step last written (NaN before the first frame)
  bool focus_ = true;
  bool writtenFocus_ = true;
  std::optional<glm::vec2> writtenScreen_;
  std::optional<ReplayFrame> pending_;  // the frame under way, written at its end
  StateCheck::FightFinder fight_;
  std::string lastFightPath_;
  uint64_t fightFrom_ = 0;        // the frame the fight scene last began in; 0 before one
  bool fightResultKept_ = false;  // the result of that fight has been kept
  bool warnedWrite_ = false;
  const GameuiManager* results_ = nullptr;  // the fight scene's, once found
};

}  // namespace game
