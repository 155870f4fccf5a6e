#include "game/watch/Monkey.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InjectionDevice.h"
#include "engine/input/InputBindings.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/menu/PrefKeys.h"
#include "game/scenes/ConsentScene.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/watch/FightReport.h"
#include "game/watch/GameWorld.h"
#include "game/watch/ScreenIndex.h"

namespace game {

namespace {

// How often each kind of event comes (in the order of Monkey::Kind), out of the sum. Clicks and
// taps land mostly on controls and submits press the focused one, so that the menus are
// walked and not only poked at.
constexpr int kKindCount = 12;
constexpr int kWeights[kKindCount] = {
    26,  // Key
    10,  // Submit
    4,   // Back
    10,  // Pad
    5,   // Stick
    14,  // Click
    12,  // Tap
    6,   // Drag
    3,   // Hover
    2,   // Focus
    2,   // Resize
    1,   // Release
};

// Keys beyond the bound ones: the menus' own, full screen, and a few the game does not use.
const char* const kExtraKeys[] = {"Escape", "Return", "Up", "Down", "Left", "Right", "F11",
                                  "Tab",    "Q",      "F1", "Backspace", "LeftAlt"};
const char* const kExtraPadButtons[] = {"Pad.A", "Pad.Back", "Pad.Start", "Pad.Guide", "Pad.RightStick"};
const char* const kSubmitKeys[] = {"Return", "Space", "Pad.A"};
const char* const kBackKeys[] = {"Escape", "Pad.Back", "Pad.Start"};

constexpr int kMouse = engine::kMousePointerId;
// On these screens only one back press or focus loss in oneIn goes through.
struct Spare {
  std::string_view screen;
  uint64_t oneIn;
};
constexpr Spare kSpare[] = {{"loading", 10}, {"fight", 100}};
// Events on a loading panel last this many times longer: nobody hammers at one.
constexpr int kLoadingStretch = 8;
constexpr int kDragFinger = 2;
constexpr float kMaxDragStep = 240.0f;  // pixels
constexpr glm::vec2 kMinSize{320.0f, 180.0f};
constexpr glm::vec2 kMaxSize{2560.0f, 1440.0f};
constexpr float kOffScreen = 60.0f;  // how far outside the screen a stray point may land

// Panels by name, and the screen each stands for; a panel not listed is its own screen.
struct PanelScreen {
  std::string_view panel;
  std::string_view screen;
};
constexpr PanelScreen kPanelScreens[] = {
    {"PrivacyPolicyPanel", "consent"}, {"MainPanel", "menu"},     {"CharatorSelectionPanel", "fighters"},
    {"PrivacyPanel", "privacy"},       {"PausePanel", "pause"},   {"WinPanel", "results"},
    {"FailPanel", "results"},          {"LoadingPanel", "loading"},   {"SettingsPanel", "settings"},
    {"ControlsPanel", "controls"},     {"RemapPrompt", "controls"},
};
// The rows under the results' title are part of the results screen.
constexpr std::string_view kResultRows = "ResultPanel";
constexpr std::string_view kWinPanel = "WinPanel";

void addUnique(std::vector<std::string>& to, const std::string& key) {
  if (std::find(to.begin(), to.end(), key) == to.end()) to.push_back(key);
}

std::string makeTemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ringside-monkey-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the monkey's progress in " + pattern);
  return pattern;
}

}  // namespace

Monkey::Monkey(const FighterContent& content, const engine::InputBindings& bindings, const MonkeyOptions& options,
               std::ostream& out, std::ostream& err)
    : content_(&content), bindings_(&bindings), options_(options), out_(&out), err_(&err), stream_(options.seed) {
  dataDir_ = options.dataDir;
  if (dataDir_.empty()) {
    dataDir_ = makeTemporaryFolder();
    ownDataDir_ = true;
  }
  auto sort = [this](const std::string& control) { addUnique(control.starts_with("Pad.") ? padButtons_ : keys_, control); };
  for (const auto& [name, controls] : bindings.buttons)
    for (const std::string& c : controls) sort(c);
  for (const auto& [name, axis] : bindings.axes) {
    for (const std::string& c : axis.negative) sort(c);
    for (const std::string& c : axis.positive) sort(c);
    for (const std::string& s : axis.analog) addUnique(sticks_, s);
  }
  for (const std::string& c : bindings.back) sort(c);
  for (const char* k : kExtraKeys) addUnique(keys_, k);
  for (const char* k : kExtraPadButtons) addUnique(padButtons_, k);
  startGame();
}

Monkey::~Monkey() {
  input_.reset();
  world_.reset();
  std::error_code ec;
  if (ownDataDir_ && status_ == 0) std::filesystem::remove_all(dataDir_, ec);
}

void Monkey::startGame() {
  input_.reset();
  world_.reset();
  urls_ = std::make_unique<engine::RecordingUrlOpener>();
  ++starts_;
  GameWorldSettings made;
  made.worldSeed = fightSeed(options_.seed, starts_);
  made.dataDir = dataDir_;
  made.logToFile = options_.logToFile;
  made.policyFile = options_.policyFile;
  made.scenes.arenaSeed = options_.seed;
  // The settings are the player's, kept in the same folder across starts; a third of the
  // starts also force the touch scheme over them, as --touch does.
  settings_.open(dataDir_, *bindings_, [this](const std::string& line) { *err_ << "ringside: monkey: " << line << "\n"; });
  made.scenes.settings = &settings_;
  made.scenes.defaultBindings = bindings_;
  made.scenes.forceTouch = draw(3) == 0;
  made.scenes.computerBoxesForPlayer = draw(2) == 0;
  world_ = makeGameWorld(*content_, *bindings_, made, *urls_);
  // Nobody sees or hears the run: no poses to draw, no samples to mix.
  engine::AnimationSystem::ensure(*world_).evaluatePoses = false;
  world_->system<engine::Mixer>()->setMixing(false);
  world_->system<engine::EventSystem>()->setScreenSize(screenSize_);
  ScreenIndex::install(*world_);
  input_ = std::make_unique<engine::InjectionDevice>(world_->input());
  held_.clear();
  keyUps_.clear();
  fingerUps_.clear();
  dragging_ = false;
  focused_ = true;
  screen_.clear();
  loads_ = -1;
  lastScaled_ = 0.0;
  standing_ = loading_ = 0.0;
  if (starts_ == 1)
    rules_.adopt(world_->prefs());  // a --data-dir may hold progress from before
  else if (const std::string lost = rules_.checkReloaded(world_->prefs()); !lost.empty())
    fail(lost);
  world_->scenes().load(ConsentScene::kBuildIndex);
}

// ---------------------------------------------------------------- the stream

uint64_t Monkey::draw(uint64_t n) { return stream_() % n; }

float Monkey::unit() { return static_cast<float>(stream_() >> 40) / static_cast<float>(1u << 24); }

void Monkey::beforeFrame() {
  if (done_ || framesLeft_ > 0) return;
  releasePending();
  // Each event is counted on the screen it is played on: none until the first frame built one.
  if (event_ >= options_.events || screen_.empty()) return;
  issue();
  ++event_;
  const int frames = 1 + static_cast<int>(draw(kMaxFramesPerEvent));
  framesLeft_ = screen_ == "loading" ? frames * kLoadingStretch : frames;
}

void Monkey::releasePending() {
  for (const std::string& k : keyUps_) input_->key(k, false);
  keyUps_.clear();
  for (const Finger& f : fingerUps_) input_->touchUp(f.id, f.at);
  fingerUps_.clear();
}

Monkey::Kind Monkey::drawKind() {
  int total = 0;
  for (int w : kWeights) total += w;
  int pick = static_cast<int>(draw(static_cast<uint64_t>(total)));
  int k = 0;
  while (pick >= kWeights[k]) pick -= kWeights[k++];
  return static_cast<Kind>(k);
}

void Monkey::issue() {
  ++screens_[screen_].events;
  Kind kind = drawKind();
  std::string key;
  if (kind == Kind::Key || kind == Kind::Pad) {
    const std::vector<std::string>& from = kind == Kind::Key ? keys_ : padButtons_;
    key = from[draw(from.size())];
  }
  // What leaves a screen by itself (the back key, a lost focus, a press of a button) is mostly
  // held back where it would end the game from the consent screen's loading panel or pause
  // every fight long before a knock-out: otherwise few runs would see the menu, and none a
  // result.
  const bool leaves = kind == Kind::Back || kind == Kind::Focus || kind == Kind::Submit || isBack(key);
  if (leaves && focused_ && spared()) kind = Kind::Hover;
  switch (kind) {
    case Kind::Key:
    case Kind::Pad: toggleKey(key); break;
    case Kind::Submit: {
      // With the focus on a control, press it; otherwise the first press gives the focus.
      const bool focus = world_->system<engine::EventSystem>()->selected() != nullptr;
      tapKey(focus ? kSubmitKeys[draw(std::size(kSubmitKeys))] : "Down");
      break;
    }
    case Kind::Back: tapKey(kBackKeys[draw(std::size(kBackKeys))]); break;
    case Kind::Stick: {
      const std::string& source = sticks_.empty() ? std::string("Pad.LeftX") : sticks_[draw(sticks_.size())];
      input_->analog(source, draw(3) == 0 ? 0.0f : unit() * 2.0f - 1.0f);
      break;
    }
    case Kind::Click: pointerEvent(Kind::Click); break;
    case Kind::Tap: pointerEvent(Kind::Tap); break;
    case Kind::Hover: pointerEvent(Kind::Hover); break;
    case Kind::Drag: drag(); break;
    case Kind::Focus: loseOrRegainFocus(); break;
    case Kind::Resize: resize(); break;
    case Kind::Release:
      world_->input().releaseAll();
      held_.clear();
      break;
  }
}

bool Monkey::spared() {
  for (const Spare& s : kSpare)
    if (s.screen == screen_) return draw(s.oneIn) != 0;
  return false;
}

bool Monkey::isBack(const std::string& key) const {
  const std::vector<std::string>& back = bindings_->back;
  return std::find(back.begin(), back.end(), key) != back.end() || key == "Pad.Start";
}

void Monkey::toggleKey(const std::string& key) {
  const bool down = !held_.contains(key);
  input_->key(key, down);
  if (down)
    held_.insert(key);
  else
    held_.erase(key);
}

void Monkey::tapKey(const std::string& key) {
  if (held_.contains(key)) return toggleKey(key);
  input_->key(key, true);
  keyUps_.push_back(key);
}

// ---------------------------------------------------------------- pointers, focus, size

void Monkey::pointerEvent(Kind kind) {
  const glm::vec2 at = point();
  auto* ui = world_->system<engine::EventSystem>();
  const engine::GameObject* on = kind == Kind::Hover ? nullptr : ui->handlerAt(at);
  // A button, as the back key, leaves a screen: held back where that is (the fight's pause).
  if (on && on->getComponent<engine::Selectable>() && spared()) kind = Kind::Hover;
  if (kind == Kind::Hover) {
    input_->touchMove(kMouse, at);
    return;
  }
  const int id = kind == Kind::Click ? kMouse : static_cast<int>(draw(2));
  input_->touchDown(id, at);
  // Most come up where they went down (a click); some a little away from it.
  glm::vec2 up = at;
  if (draw(4) == 0) {
    const float dx = unit();
    const float dy = unit();
    up += (glm::vec2(dx, dy) - 0.5f) * 80.0f;
  }
  fingerUps_.push_back({id, up});
}

void Monkey::drag() {
  if (!dragging_) {
    dragAt_ = point();
    input_->touchDown(kDragFinger, dragAt_);
    dragging_ = true;
    return;
  }
  if (draw(4) == 0) {
    input_->touchUp(kDragFinger, dragAt_);
    dragging_ = false;
    return;
  }
  const float dx = unit();
  const float dy = unit();
  dragAt_ += (glm::vec2(dx, dy) * 2.0f - 1.0f) * kMaxDragStep;
  input_->touchMove(kDragFinger, dragAt_);
}

void Monkey::loseOrRegainFocus() {
  focused_ = !focused_;
  // As the platform does: a window that loses the focus hears no more of what was held.
  if (!focused_) {
    world_->input().releaseAll();
    held_.clear();
  }
}

void Monkey::resize() {
  const float a = unit();
  const float b = unit();
  glm::vec2 size = glm::round(kMinSize + (kMaxSize - kMinSize) * glm::vec2(a, b));
  if (draw(3) == 0) size = {size.y, size.x};  // a phone held upright
  screenSize_ = size;
  world_->system<engine::EventSystem>()->setScreenSize(size);
}

glm::vec2 Monkey::point() {
  const std::vector<engine::ScreenRect> controls = ScreenIndex::install(*world_).liveControls();
  const float x = unit();
  const float y = unit();
  const glm::vec2 f(x, y);
  const uint64_t where = draw(20);
  if (!controls.empty() && where < 14) {
    const engine::ScreenRect& r = controls[draw(controls.size())];
    return r.min + (r.max - r.min) * f;
  }
  if (where == 19) return -glm::vec2(kOffScreen) + (screenSize_ + 2.0f * kOffScreen) * f;
  return screenSize_ * f;
}

// ---------------------------------------------------------------- after each frame

void Monkey::afterFrame() {
  if (done_) return;
  ++frames_;
  if (framesLeft_ > 0) --framesLeft_;
  const int loads = world_->scenes().loadsCompleted();
  const std::string now = screen();
  if (now != screen_ || loads != loads_) {
    if (loads != loads_ && world_->scenes().activeName() == GamePlayScene::kName) ++fights_;
    screen_ = now;
    loads_ = loads;
    ++screens_[now].entered;
  }
  checkProgress();
  if (!done_) checkProgressing();
  if (done_) return;
  if (world_->quitRequested()) {
    startGame();
    if (done_) return;
  }
  if (event_ >= options_.events && framesLeft_ == 0) endRun();
}

std::string Monkey::screen() const {
  const std::string scene = world_->scenes().activeName();
  const std::string_view panel = ScreenIndex::install(*world_).topPanel(kResultRows);
  for (const PanelScreen& p : kPanelScreens)
    if (p.panel == panel) return std::string(p.screen);
  if (!panel.empty()) return std::string(panel);
  if (scene == ConsentScene::kName) return "consent";
  if (scene == MainMenuScene::kName) return "menu";
  if (scene == GamePlayScene::kName) return "fight";
  return scene.empty() ? "none" : scene;
}

void Monkey::checkProgress() {
  ProgressRules::Frame frame;
  const bool fight = world_->scenes().activeName() == GamePlayScene::kName;
  if (fight) {
    frame.fightBuild = fights_;
    frame.winShown = ScreenIndex::install(*world_).shownPanel(kWinPanel) != nullptr;
    frame.practice = PrefKeys::kPratice.read(world_->prefs()) == 1;
  }
  const auto coins = rules_.coins();
  const auto level = rules_.level();
  if (const std::string broke = rules_.check(world_->prefs(), frame); !broke.empty()) return fail(broke);
  if (coins == rules_.coins() && level == rules_.level()) return;
  // The frame that changed the progress has saved it: the file must hold it now, not only
  // the store in memory.
  const engine::PrefStore saved(dataDir_);
  if (const std::string lost = rules_.checkReloaded(saved); !lost.empty()) fail("after the frame that saved, " + lost);
}

void Monkey::checkProgressing() {
  const engine::Time& t = world_->time();
  const bool paused = screen_ == "pause";
  if (t.scaledTime != lastScaled_ || paused)
    standing_ = 0.0;
  else
    standing_ += t.unscaledDeltaTime;
  lastScaled_ = t.scaledTime;
  loading_ = screen_ == "loading" ? loading_ + t.unscaledDeltaTime : 0.0;
  if (standing_ >= kStandstillSeconds)
    fail("game time has stood still for " + std::to_string(static_cast<int>(standing_)) + " s on \"" + screen_ +
         "\" with no pause");
  else if (loading_ >= kLoadingSeconds)
    fail("the loading panel has been up for " + std::to_string(static_cast<int>(loading_)) + " s");
}

// ---------------------------------------------------------------- the end

void Monkey::fail(const std::string& what) {
  *err_ << "ringside: monkey: seed " << options_.seed << ", event " << event_ << ": " << what << " (game " << starts_
        << ", screen \"" << screen_ << "\"";
  if (ownDataDir_) *err_ << "; its progress is kept in " << dataDir_;
  *err_ << ")\n" << std::flush;
  status_ = 1;
  endRun();
}

void Monkey::endRun() {
  done_ = true;
  nlohmann::ordered_json j;
  j["seed"] = options_.seed;
  j["events"] = event_;
  j["frames"] = frames_;
  j["games"] = starts_;
  j["fights"] = fights_;
  j["wins"] = rules_.wins();
  j["coins"] = rules_.coins() ? nlohmann::ordered_json(*rules_.coins()) : nlohmann::ordered_json();
  j["level"] = rules_.level() ? nlohmann::ordered_json(*rules_.level()) : nlohmann::ordered_json();
  nlohmann::ordered_json screens = nlohmann::ordered_json::object();
  for (const auto& [name, s] : screens_) {
    if (name.empty()) continue;
    screens[name] = {{"entered", s.entered}, {"events", s.events}};
  }
  j["screens"] = screens;
  nlohmann::ordered_json unreached = nlohmann::ordered_json::array();
  for (std::string_view s : kScreens)
    if (!screens_.contains(s) || screens_.find(s)->second.entered == 0) unreached.push_back(s);
  j["unreached"] = unreached;
  *out_ << j.dump() << "\n" << std::flush;
}

}  // namespace game
