#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputTap.h"
#include "game/watch/ReplayFile.h"
#include "game/watch/StateCheck.h"

namespace engine {
class World;
}

namespace game {

// Plays a replay's frames into a world made as its header says: before each frame it gives
// the recorded time step and applies the recorded focus and screen size; during the frame it
// puts the recorded events in place of whatever the devices queued (a window's keys reach
// nothing); after it, it compares the frame's recorded state hash, and the state check
// recorded at that frame. It stops at the first check that differs, which names the value, and
// reports the first frame whose hash differed before it (the very frame the runs parted).
//
// Per frame: seconds = beforeFrame(); world.tick(seconds); afterFrame(); until done().
class ReplayPlayer : public engine::InputTap {
 public:
  // Becomes world's input tap until destroyed. world and file must outlive the player.
  ReplayPlayer(engine::World& world, const ReplayFile& file);
  ~ReplayPlayer() override;
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  // Every frame played, or a check differed.
  bool done() const { return next_ >= file_->frames.size() || mismatch_.has_value(); }
  // The frame about to be played, 1-based.
  uint64_t nextFrame() const { return next_ + 1; }
  // Applies the coming frame's focus (as the message "OnApplicationFocus", as the window
  // does) and screen size, and returns its time step in real seconds. Call only while !done().
  float beforeFrame();
  void afterFrame();
  // Checks compared so far, all equal unless mismatch() says otherwise.
  int checksMatched() const { return matched_; }
  // "frame 1234 (20.517 s of game time), seen at the check of frame 1260: opponent.health:
  // recorded ..., replayed ..."; set at the first check that differs (or at the end, when a
  // frame's hash differed and no check followed).
  const std::optional<std::string>& mismatch() const { return mismatch_; }

  void onFrameInput(float realDeltaSeconds, std::vector<engine::InputEvent>& events) override;

  // Tells every object of world that the window gained or lost the focus, as the window does.
  static void sendFocus(engine::World& world, bool focused);

 private:
  engine::World* world_;
  const ReplayFile* file_;
  std::size_t next_ = 0;   // index of the frame beforeFrame() prepares next
  std::size_t check_ = 0;  // index of the next recorded check
  int matched_ = 0;
  uint64_t lastAgreed_ = 0;  // the frame of the last check that agreed; 0 before one
  uint64_t partedAt_ = 0;    // the first frame whose hash differed; 0 while all agree
  double partedTime_ = 0.0;  // game seconds at its end
  StateCheck::FightFinder fight_;

  // Where a mismatch is: the frame it parted at, or the check's frame, with the game time.
  std::string at(uint64_t frame, double seconds) const;
  bool focused_ = true;
  std::optional<glm::vec2> screen_;
  std::optional<std::string> mismatch_;
};

}  // namespace game
