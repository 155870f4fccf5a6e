#include "game/watch/ReplayRecorder.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/prefs/AtomicFile.h"
#include "engine/ui/EventSystem.h"
#include "game/fightscene/GameuiManager.h"
#include "game/scenes/GamePlayScene.h"
#include "game/watch/ReplayFile.h"
#include "game/watch/StateCheck.h"

namespace game {

ReplayRecorder& ReplayRecorder::attach(engine::World& world, ReplayHeader header) {
  header.progress = ReplayHeader::progressOf(world.prefs());
  auto* recorder = new ReplayRecorder(world, ReplayFile::headerText(header));
  world.addSystem(std::unique_ptr<ReplayRecorder>(recorder));
  world.input().setTap(recorder);
  return *recorder;
}

ReplayRecorder::ReplayRecorder(engine::World& world, std::string header)
    : world_(&world), header_(std::move(header)), lastSeconds_(std::nanf("")) {}

void ReplayRecorder::onFrameInput(float realDeltaSeconds, std::vector<engine::InputEvent>& events) {
  ReplayFrame f;
  f.seconds = realDeltaSeconds;
  if (focus_ != writtenFocus_) f.focused = writtenFocus_ = focus_;
  if (const auto* ui = world_->system<engine::EventSystem>()) {
    const glm::vec2 screen = ui->screenSize();
    if (!writtenScreen_ || *writtenScreen_ != screen) f.screen = writtenScreen_ = screen;
  }
  f.events = events;
  // Written at the frame's end, with the hash of the state it ended in.
  pending_ = std::move(f);
}

void ReplayRecorder::onSceneLoad(engine::World& world, int buildIndex, const std::string&) {
  // Only a fight scene has a result to keep; elsewhere nothing is looked for.
  fightFrom_ = buildIndex == GamePlayScene::kBuildIndex ? world.time().frameCount : 0;
  fightResultKept_ = false;
  results_ = nullptr;
}

void ReplayRecorder::onObjectDestroyed(engine::World&, engine::GameObject& object) {
  if (results_ && &results_->gameObject() == &object) results_ = nullptr;
}

void ReplayRecorder::onPhase(engine::World& world, engine::FramePhase phase) {
  if (phase != engine::FramePhase::EndOfFrame || !pending_) return;
  pending_->hash = StateCheck::frameHash(world, fight_.find(world));
  body_ += ReplayFile::frameLine(*pending_, lastSeconds_);
  lastSeconds_ = pending_->seconds;
  pending_.reset();
  ++frames_;
  const double second = std::floor(world.time().scaledTime);
  if (second > lastSecond_) {
    lastSecond_ = second;
    lastCheckFrame_ = world.time().frameCount;
    body_ += ReplayFile::checkLine(StateCheck::take(world));
  }
  if (!lastFightPath_.empty() && fightFrom_ > 0 && !fightResultKept_) {
    // Found once per fight scene rather than by a walk over the hall every frame.
    if (!results_) results_ = world.findObjectOfType<GameuiManager>();
    const auto shown = [](const engine::GameObject* panel) { return panel && panel->activeSelf(); };
    if (results_ && (shown(results_->gameWinPanel) || shown(results_->GameFail))) {
      fightResultKept_ = true;
      keepLastFight();
    }
  }
}

std::string ReplayRecorder::text(uint64_t showFrom) {
  std::string t = header_ + body_;
  if (frames_ > 0 && lastCheckFrame_ != world_->time().frameCount) t += ReplayFile::checkLine(StateCheck::take(*world_));
  return t + ReplayFile::endLine(frames_, frames_ == 0 ? 1 : showFrom);
}

void ReplayRecorder::keepLastFight() {
  const std::string folder = std::filesystem::path(lastFightPath_).parent_path().string();
  const auto why = engine::writeFileAtomically(folder, lastFightPath_, text(fightFrom_));
  if (!why) {
    warnedWrite_ = false;
    return;
  }
  if (!warnedWrite_) world_->log().warning("the last fight cannot be kept in " + lastFightPath_ + ": " + *why);
  warnedWrite_ = true;
}

}  // namespace game
