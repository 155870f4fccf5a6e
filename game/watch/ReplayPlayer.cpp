#include "game/watch/ReplayPlayer.h"

#include <cstdio>

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "game/watch/StateCheck.h"

namespace game {

ReplayPlayer::ReplayPlayer(engine::World& world, const ReplayFile& file) : world_(&world), file_(&file) {
  world.input().setTap(this);
}

ReplayPlayer::~ReplayPlayer() { world_->input().setTap(nullptr); }

void ReplayPlayer::sendFocus(engine::World& world, bool focused) {
  for (engine::GameObject* o : world.objects())
    o->sendMessage("OnApplicationFocus", engine::MessageArg::ofInt(focused ? 1 : 0));
}

float ReplayPlayer::beforeFrame() {
  const ReplayFrame& f = file_->frames[next_];
  if (f.focused && *f.focused != focused_) {
    focused_ = *f.focused;
    sendFocus(*world_, focused_);
  }
  if (f.screen) screen_ = f.screen;
  // Every frame, since a window sets its own size before each one.
  if (auto* ui = world_->system<engine::EventSystem>(); ui && screen_) ui->setScreenSize(*screen_);
  return f.seconds;
}

void ReplayPlayer::onFrameInput(float, std::vector<engine::InputEvent>& events) {
  // A frame ticked outside beforeFrame/afterFrame gets nothing rather than the devices' input.
  events.clear();
  if (next_ < file_->frames.size()) events = file_->frames[next_].events;
}

void ReplayPlayer::afterFrame() {
  const uint64_t frame = ++next_;
  const std::optional<uint32_t>& recordedHash = file_->frames[frame - 1].hash;
  if (!partedAt_ && recordedHash && *recordedHash != StateCheck::frameHash(*world_, fight_.find(*world_))) {
    partedAt_ = frame;
    partedTime_ = world_->time().scaledTime;
  }
  for (; check_ < file_->checks.size() && file_->checks[check_].frame <= frame; ++check_) {
    const StateCheck& recorded = file_->checks[check_];
    if (recorded.frame != frame) continue;
    const StateCheck now = StateCheck::take(*world_);
    if (auto diff = now.differenceFrom(recorded)) {
      mismatch_ = at(frame, world_->time().scaledTime) + ": " + *diff;
      return;
    }
    if (partedAt_) {
      // Every value the hash covers agrees again: a difference that came and went.
      mismatch_ = at(frame, world_->time().scaledTime) + ": the frame's state hash, though every value agrees again";
      return;
    }
    ++matched_;
    lastAgreed_ = frame;
  }
  // Parted with no check after it to name the value.
  if (partedAt_ && next_ >= file_->frames.size() && !mismatch_)
    mismatch_ = at(partedAt_, partedTime_) + ": the frame's state hash (no check follows to name the value)";
}

std::string ReplayPlayer::at(uint64_t frame, double seconds) const {
  char text[96];
  // The frame hashes find the very frame the runs part at; the check up to a second later
  // names the value. Without frame hashes, the last check that agreed bounds it.
  if (partedAt_) {
    std::snprintf(text, sizeof text, "frame %llu (%.3f s of game time)", static_cast<unsigned long long>(partedAt_),
                  partedTime_);
    std::string s = text;
    if (frame != partedAt_) s += ", seen at the check of frame " + std::to_string(frame);
    return s;
  }
  std::snprintf(text, sizeof text, "frame %llu (%.3f s of game time; ", static_cast<unsigned long long>(frame), seconds);
  return text + (lastAgreed_ > 0 ? "the last check that agreed was at frame " + std::to_string(lastAgreed_)
                                 : std::string("the first check")) + ")";
}

}  // namespace game
