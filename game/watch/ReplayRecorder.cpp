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

ReplayRecorder& ReplayRecorder::attach(engine::World& world, ReplayHeader header, bool whole) {
  header.progress = ReplayHeader::progressOf(world.prefs());
  auto* recorder = new ReplayRecorder(world, std::move(header), whole);
  world.addSystem(std::unique_ptr<ReplayRecorder>(recorder));
  world.input().setTap(recorder);
  return *recorder;
}

ReplayRecorder::ReplayRecorder(engine::World& world, ReplayHeader header, bool whole)
    : world_(&world), header_(std::move(header)) {
  if (whole) whole_.emplace(ReplayFile::headerText(header_));
}

ReplayRecorder::Track::Track(std::string headerText) : header(std::move(headerText)), lastSeconds(std::nanf("")) {}

void ReplayRecorder::Track::write(ReplayFrame frame, bool focus, std::optional<glm::vec2> screen) {
  if (focus != writtenFocus) frame.focused = writtenFocus = focus;
  if (screen && writtenScreen != screen) frame.screen = writtenScreen = screen;
  body += ReplayFile::frameLine(frame, lastSeconds);
  lastSeconds = frame.seconds;
  ++frames;
}

void ReplayRecorder::Track::check(StateCheck c) {
  // Counted in this recording's frames, which a fight's begin well after the world's.
  c.frame = frames;
  lastCheckFrame = frames;
  body += ReplayFile::checkLine(c);
}

std::string ReplayRecorder::Track::text(engine::World& world) const {
  std::string t = header + body;
  if (frames > 0 && lastCheckFrame != frames) {
    StateCheck c = StateCheck::take(world);
    c.frame = frames;
    t += ReplayFile::checkLine(c);
  }
  return t + ReplayFile::endLine(frames, 1);
}

void ReplayRecorder::keepLastFightIn(std::string path, std::function<PlaySettings()> play) {
  lastFightPath_ = std::move(path);
  play_ = std::move(play);
}

void ReplayRecorder::onFrameInput(float realDeltaSeconds, std::vector<engine::InputEvent>& events) {
  ReplayFrame f;
  f.seconds = realDeltaSeconds;
  f.focused = focus_;
  if (const auto* ui = world_->system<engine::EventSystem>()) f.screen = ui->screenSize();
  f.events = events;
  // Written at the frame's end, with the hash of the state it ended in.
  pending_ = std::move(f);
}

void ReplayRecorder::onSceneLoad(engine::World& world, int buildIndex, const std::string&) {
  // Only a fight scene has a result to keep; elsewhere nothing is looked for.
  inFight_ = buildIndex == GamePlayScene::kBuildIndex;
  fightResultKept_ = false;
  results_ = nullptr;
  fight_.reset();
  if (inFight_ && !lastFightPath_.empty()) startFight(world);
}

void ReplayRecorder::startFight(engine::World& world) {
  // The fight's own recording starts here, in the middle of the frame that loads it: the old
  // scene is gone and the new one not built, so what the world carries into the fight is all
  // there is to it besides the frames from this one on (which FightResume plays back at this
  // same point of the load).
  ReplayHeader h = header_;
  h.start = FightStart::take(world);
  h.progress = ReplayHeader::progressOf(world.prefs());
  h.bindings = world.input().bindings();
  if (play_) h.play = play_();
  h.firstScene = GamePlayScene::kBuildIndex;
  h.fights = 1;
  fight_.emplace(ReplayFile::headerText(h));
}

void ReplayRecorder::onObjectDestroyed(engine::World&, engine::GameObject& object) {
  if (results_ && &results_->gameObject() == &object) results_ = nullptr;
}

void ReplayRecorder::onPhase(engine::World& world, engine::FramePhase phase) {
  if (phase != engine::FramePhase::EndOfFrame || !pending_) return;
  ReplayFrame f = std::move(*pending_);
  pending_.reset();
  const bool focus = *f.focused;
  const std::optional<glm::vec2> screen = f.screen;
  f.focused.reset();
  f.screen.reset();
  f.hash = StateCheck::frameHash(world, finder_.find(world));
  if (whole_) whole_->write(f, focus, screen);
  if (fight_) fight_->write(std::move(f), focus, screen);
  ++frames_;
  const double second = std::floor(world.time().scaledTime);
  if (second > lastSecond_) {
    lastSecond_ = second;
    const StateCheck c = StateCheck::take(world);
    if (whole_) whole_->check(c);
    if (fight_) fight_->check(c);
  }
  if (!lastFightPath_.empty() && inFight_ && !fightResultKept_) {
    // Found once per fight scene rather than by a walk over the hall every frame.
    if (!results_) results_ = world.findObjectOfType<GameuiManager>();
    const auto shown = [](const engine::GameObject* panel) { return panel && panel->activeSelf(); };
    if (results_ && (shown(results_->gameWinPanel) || shown(results_->GameFail))) {
      fightResultKept_ = true;
      keepLastFight();
    }
  }
}

std::string ReplayRecorder::text() { return whole_ ? whole_->text(*world_) : std::string(); }

void ReplayRecorder::keepLastFight() {
  if (!fight_) return;
  const std::string folder = std::filesystem::path(lastFightPath_).parent_path().string();
  const auto why = engine::writeFileAtomically(folder, lastFightPath_, fight_->text(*world_));
  // The file is what is watched again; what follows the result is not part of the fight.
  fight_.reset();
  if (!why) {
    warnedWrite_ = false;
    return;
  }
  if (!warnedWrite_) world_->log().warning("the last fight cannot be kept in " + lastFightPath_ + ": " + *why);
  warnedWrite_ = true;
}

}  // namespace game
