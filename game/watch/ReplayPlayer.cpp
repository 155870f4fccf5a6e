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
  for (; check_ < file_->checks.size() && file_->checks[check_].frame <= frame; ++check_) {
    const StateCheck& recorded = file_->checks[check_];
    if (recorded.frame != frame) continue;
    const StateCheck now = StateCheck::take(*world_);
    if (auto diff = now.differenceFrom(recorded)) {
      // Checks are a second apart: the runs parted somewhere after the last one that agreed.
      char at[160];
      std::snprintf(at, sizeof at, "frame %llu (%.3f s of game time; ", static_cast<unsigned long long>(frame),
                    world_->time().scaledTime);
      const std::string since = lastAgreed_ > 0 ? "the last check that agreed was at frame " + std::to_string(lastAgreed_)
                                                : std::string("the first check");
      mismatch_ = at + since + "): " + *diff;
      return;
    }
    ++matched_;
    lastAgreed_ = frame;
  }
}

}  // namespace game
