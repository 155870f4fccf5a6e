#pragma once
#include <cstdint>
#include <functional>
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
// Two recordings can be kept, each optional: the whole run from the start (text()), and the
// latest fight (keepLastFightIn). That one is begun afresh at each load of the fight scene,
// with what the world carries into it (ReplayHeader::start), written (atomically) to a file
// when the fight's result first shows, and let go then or when another scene loads first: it
// never holds more than one fight, however long the run.
class ReplayRecorder : public engine::WorldSystem, public engine::InputTap {
 public:
  // Starts recording world, which must not have ticked yet and which owns the recorder (it is
  // added as a system and set as the input tap). header.progress is taken from the world's
  // store now; the rest of header is written as given. whole: the run is kept from its start
  // (its memory grows with the run); otherwise only the latest fight is kept.
  static ReplayRecorder& attach(engine::World& world, ReplayHeader header, bool whole = true);

  // The window's focus for the frame about to run (true until told otherwise).
  void setFocus(bool focused) { focus_ = focused; }
  // Where the latest fight is written each time its result shows; "" (the default) keeps none.
  // A write that fails is logged once as a warning and tried again at the next fight. play
  // gives the settings that change a fight as one loads now (unset: the header's).
  void keepLastFightIn(std::string path, std::function<PlaySettings()> play = {});
  const std::string& lastFightPath() const { return lastFightPath_; }
  // The fight scene now up has shown its result and been kept (its file may still have failed).
  bool lastFightKept() const { return !lastFightPath_.empty() && fightResultKept_; }
  // The replay of the whole run so far, ending with a check of the world as it now is (call
  // it between frames); "" when the run is not kept whole.
  std::string text();
  // Frames of the whole run so far.
  uint64_t frames() const { return frames_; }

  void onFrameInput(float realDeltaSeconds, std::vector<engine::InputEvent>& events) override;
  void onPhase(engine::World& world, engine::FramePhase phase) override;
  void onSceneLoad(engine::World& world, int buildIndex, const std::string& name) override;
  void onObjectDestroyed(engine::World& world, engine::GameObject& object) override;

 private:
  // One recording: its header's text and its lines so far.
  struct Track {
    std::string header;
    std::string body;
    uint64_t frames = 0;
    uint64_t lastCheckFrame = 0;
    float lastSeconds;  // the time step last written (NaN before the first frame)
    bool writtenFocus = true;
    std::optional<glm::vec2> writtenScreen;
    explicit Track(std::string headerText);
    // Appends frame, leaving out the focus and screen size where they are as last written.
    void write(ReplayFrame frame, bool focus, std::optional<glm::vec2> screen);
    void check(StateCheck c);
    std::string text(engine::World& world) const;
  };

  ReplayRecorder(engine::World& world, ReplayHeader header, bool whole);
  void startFight(engine::World& world);
  void keepLastFight();

  engine::World* world_;
  ReplayHeader header_;  // as the run began
  std::optional<Track> whole_;
  std::optional<Track> fight_;  // from the fight scene's load until its result is kept
  uint64_t frames_ = 0;
  double lastSecond_ = 0.0;  // the whole second of game time last checked
  bool focus_ = true;
  std::optional<ReplayFrame> pending_;  // the frame under way, written at its end
  StateCheck::FightFinder finder_;
  std::string lastFightPath_;
  std::function<PlaySettings()> play_;
  bool inFight_ = false;          // the fight scene is up
  bool fightResultKept_ = false;  // the result of that fight has been kept
  bool warnedWrite_ = false;
  const GameuiManager* results_ = nullptr;  // the fight scene's, once found
};

}  // namespace game
