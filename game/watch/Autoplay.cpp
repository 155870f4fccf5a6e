/*
 * Plays the game unattended by feeding touches, keys and pad buttons into a headless world until
 * the wanted number of fights is done. Before each tick, beforeFrame releases the previous input,
 * observe reads the scene and its panels, and act makes at most one move for that scene. Controls
 * are found by object name, so renaming a button or panel breaks the walk. Returning to the main
 * menu after a fight writes one JSON line and resets the per-fight state, while a screen that
 * stays unchanged too long ends the run with status 1.
 */
#include "game/watch/Autoplay.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InjectionDevice.h"
#include "engine/input/InputBindings.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "game/fighter/User_Stats.h"
#include "game/match/FKManage.h"
#include "game/menu/PrefKeys.h"
#include "game/content/FighterLooks.h"
#include "game/scenes/ConsentScene.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MainMenuScene.h"
#include "game/watch/FightReport.h"
#include "game/watch/GameWorld.h"

namespace game {

namespace {

// Returns the first match in object order that is active along with its parents, so a hidden
// object of the same name is passed over.
engine::GameObject* findShown(const engine::World& w, std::string_view name) {
  for (engine::GameObject* o : w.objects())
    if (o->name() == name && o->activeInHierarchy()) return o;
  return nullptr;
}

glm::vec2 centre(engine::GameObject& o) {
  auto* e = o.getComponent<engine::UIElement>();
  if (!e) return glm::vec2(0.0f);
  const engine::ScreenRect r = e->screenRect();
  return (r.min + r.max) * 0.5f;
}

// The four arrows, by axis (x, y) and sign (-, +), on the keyboard and on the pad.
const char* const kArrows[2][2][2] = {{{"Left", "Right"}, {"Up", "Down"}},
                                     {{"Pad.DPadLeft", "Pad.DPadRight"}, {"Pad.DPadUp", "Pad.DPadDown"}}};

}  // namespace

Autoplay::Autoplay(const FighterContent& content, const engine::InputBindings& bindings, const AutoplayOptions& options,
                   std::ostream& out, std::ostream& err)
    : urls_(std::make_unique<engine::RecordingUrlOpener>()),
      out_(&out),
      err_(&err),
      options_(options),
      choices_(options.seed) {
  // The lines on out are the output; stderr carries only the log's warnings and errors (a bad
  // progress file among them), as in every mode.
  GameWorldSettings made;
  made.worldSeed = fightSeed(options.seed, 1);
  made.dataDir = options.dataDir;
  made.logToFile = options.logToFile;
  made.policyFile = options.policyFile;
  made.scenes.computerBoxesForPlayer = true;
  made.scenes.arenaSeed = options.seed;
  made.scenes.offerWatchAgain = options.offerWatchAgain;
  // The world takes the URL opener by reference and the injection device takes the world's input,
  // so they must be made in this order.
  world_ = makeGameWorld(content, bindings, made, *urls_);
  input_ = std::make_unique<engine::InjectionDevice>(world_->input());
  world_->scenes().load(options.firstScene);
}

Autoplay::~Autoplay() = default;

int Autoplay::run() {
  engine::World& w = *world_;
  // Nobody sees or hears a headless walk: no poses to draw, no samples to mix.
  engine::AnimationSystem::ensure(w).evaluatePoses = false;
  if (auto* mixer = w.system<engine::Mixer>()) mixer->setMixing(false);
  while (!w.quitRequested()) {
    beforeFrame();
    // Each pass advances game time by the same step, however long it really takes.
    w.tick(kFrameSeconds);
  }
  return status_;
}

void Autoplay::beforeFrame() {
  // An input lasts one tick: pressed before it, released before the next. Releasing comes ahead of
  // the done_ test so that nothing stays held at the end.
  if (!keyUp_.empty()) {
    input_->key(keyUp_, false);
    keyUp_.clear();
  }
  if (fingerDown_) {
    input_->touchUp(0, fingerAt_);
    fingerDown_ = false;
  }
  if (done_) return;
  observe();
  // observe runs every frame, even while the next action waits, so short-lived scenes and changes
  // are not missed. It may also have just ended the run, hence the second test of done_.
  if (done_ || world_->time().realTime < nextActionAt_) return;
  act();
}

void Autoplay::observe() {
  engine::World& w = *world_;
  const std::string now = w.scenes().activeName();
  if (now.empty()) return;  // the first scene loads in the first frame
  if (now != scene_) {
    scene_ = now;
    scenes_.push_back(now);
    // The pointer is only compared, but an object in the new scene could reuse the old address and
    // look like a focus that failed to move.
    lastFocus_ = nullptr;
    if (now == GamePlayScene::kName) {
      fought_ = true;
      fightEnteredAt_ = w.time().scaledTime;
    }
  }
  // Waits for the main panel, since report reads the coin label off the screen.
  if (fought_ && now == MainMenuScene::kName && shown("MainPanel")) report();
  const std::string sig = signature();
  if (sig != lastSignature_) {
    lastSignature_ = sig;
    unchanged_ = 0.0;
    return;
  }
  // Unscaled time keeps this clock running when the game's own time is slowed or stopped.
  unchanged_ += w.time().unscaledDeltaTime;
  if (unchanged_ < kStuckSeconds || done_) return;
  *err_ << "ringside: autoplay stuck for " << kStuckSeconds << " s in scene \"" << scene_ << "\", panel \""
        << topPanel() << "\" (fight " << fight_ << ")\n";
  status_ = 1;
  done_ = true;
  w.requestQuit();
}

void Autoplay::act() {
  if (scene_ == ConsentScene::kName) actConsent();
  else if (scene_ == MainMenuScene::kName) actMenu();
  else if (scene_ == GamePlayScene::kName) actFight();
}

void Autoplay::actConsent() {
  if (shown("Accept")) activate("Accept");
}

// Makes one step per call: close the privacy panel, open Fighters, press the chosen fighter, go
// Back, then start. picked_ and started_ change only when the press itself is made, so with keys a
// step repeats while the focus is still travelling.
void Autoplay::actMenu() {
  if (shown("LoadingPanel") || started_) return;
  if (shown("PrivacyPanel")) {
    activate("Close");
    return;
  }
  // -1 means not drawn yet; the choice then holds until report resets it.
  if (chosen_ < 0) chosen_ = static_cast<int>(choices_() % kFighterCount);
  const bool choosing = shown("CharatorSelectionPanel");
  if (!picked_) {
    if (!choosing) activate("Fighters");
    else picked_ = activate("Fighter" + std::to_string(chosen_));
    return;
  }
  if (choosing) {
    activate("Back");
    return;
  }
  started_ = activate(practiceFight() ? "Practice" : "Play");
}

void Autoplay::actFight() {
  if (shown("LoadingPanel")) return;
  if (shown("WinPanel") || shown("FailPanel")) {
    // Recorded once, because the panel stays up for several calls while the focus moves to Home.
    if (winner_.empty()) winner_ = shown("WinPanel") ? "player" : "opponent";
    activate("Home");
    return;
  }
  // A full fight needs no input until its result panel shows. Practice is left after a set time
  // through the pause panel's Home.
  if (!practiceFight()) return;
  if (shown("PausePanel")) {
    activate("Home");
    return;
  }
  if (world_->time().scaledTime - fightEnteredAt_ < kPracticeSeconds) return;
  if (hand() == Hand::Pointer) activate("PauseButton");
  else pressBack();
}

void Autoplay::report() {
  engine::World& w = *world_;
  nlohmann::ordered_json j;
  j["fight"] = fight_;
  j["scenes"] = scenes_;
  j["practice"] = practiceFight();
  // Written as null when no result panel was seen, as when practice is left through the pause
  // panel.
  j["winner"] = winner_.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(winner_);
  const engine::GameObject* label = findShown(w, "TotalCoin");
  const auto* text = label ? label->getComponent<engine::Text>() : nullptr;
  const std::string coins = text ? text->text : "";
  int value = 0;
  const auto [end, ec] = std::from_chars(coins.data(), coins.data() + coins.size(), value);
  // A number only if the whole label parses: "1250" gives 1250, while "1,250" stops at the comma
  // and is written as text.
  j["coins"] = !coins.empty() && ec == std::errc() && end == coins.data() + coins.size() ? nlohmann::ordered_json(value)
                                                                                           : nlohmann::ordered_json(coins);
  j["level"] = PrefKeys::kLevel.read(w.prefs());
  *out_ << j.dump() << "\n" << std::flush;

  // The next list starts with the menu already on screen, since observe adds a scene only when it
  // changes.
  scenes_ = {scene_};
  winner_.clear();
  chosen_ = -1;
  // Clearing fought_ keeps the same menu visit from being reported again on the next frame.
  picked_ = started_ = fought_ = false;
  // The count is raised first, so with fights at 3 the run ends when it reaches 4.
  if (++fight_ > options_.fights) {
    done_ = true;
    w.requestQuit();
  }
}

// True only if the target itself was pressed. False means it is not on screen or, with keys, that
// this call only moved the focus, so the caller tries again later.
bool Autoplay::activate(const std::string& name) {
  engine::GameObject* target = findShown(*world_, name);
  if (!target) return false;
  nextActionAt_ = world_->time().realTime + kActionSeconds;
  if (hand() == Hand::Pointer) {
    tap(*target);
    return true;
  }
  navigate(*target);
  // pressKey leaves its key in keyUp_ until the next frame; a confirm key there means the target
  // had the focus.
  return keyUp_ == "Return" || keyUp_ == "Pad.A";
}

void Autoplay::tap(engine::GameObject& target) {
  fingerAt_ = centre(target);
  input_->touchDown(0, fingerAt_);
  fingerDown_ = true;
}

void Autoplay::navigate(engine::GameObject& target) {
  const int pad = hand() == Hand::Pad ? 1 : 0;
  engine::GameObject* focus = world_->system<engine::EventSystem>()->selected();
  if (focus == &target) {
    pressKey(pad ? "Pad.A" : "Return");
    return;
  }
  if (!focus) {  // the first arrow only gives the focus to the panel's first control
    pressKey(kArrows[pad][1][1]);
    return;
  }
  const glm::vec2 d = centre(target) - centre(*focus);
  // Goes along the longer distance first, with ties going vertical. An offset of (300, -80) gives
  // Right; if the focus stays put, the next try is Up, as screen y runs down.
  int axis = std::abs(d.x) > std::abs(d.y) ? 0 : 1;
  // The arrow tried last did not move the focus: try the other axis.
  if (focus == lastFocus_) axis = 1 - triedAxis_;
  const float along = axis == 0 ? d.x : d.y;
  pressKey(kArrows[pad][axis][along < 0.0f ? 0 : 1]);
  lastFocus_ = focus;
  triedAxis_ = axis;
}

void Autoplay::pressKey(const std::string& key) {
  input_->key(key, true);
  keyUp_ = key;
  nextActionAt_ = world_->time().realTime + kActionSeconds;
}

void Autoplay::pressBack() { pressKey(hand() == Hand::Pad ? "Pad.Back" : "Escape"); }

bool Autoplay::shown(const std::string& name) const { return findShown(*world_, name) != nullptr; }

std::string Autoplay::topPanel() const {
  std::string top;
  // The last match in object order wins.
  for (engine::GameObject* o : world_->objects())
    if (o->name().ends_with("Panel") && o->activeInHierarchy()) top = o->name();
  return top.empty() ? "none" : top;
}

// Sums up what counts as progress for the stuck check. Health and stamina are included so that a
// long round with no panel change still registers as moving.
std::string Autoplay::signature() const {
  std::string s = scene_;
  for (engine::GameObject* o : world_->objects())
    if (o->name().ends_with("Panel") && o->activeInHierarchy()) s += "|" + o->name();
  if (auto* fk = world_->findObjectOfType<FKManage>()) {
    s += fk->RoundStarted ? "|round" : "|";
    s += fk->RoundEnded ? "|ended" : "|";
    for (engine::GameObject* f : {fk->LocalPlayer, fk->Enemy})
      if (auto* stats = f ? f->getComponent<User_Stats>() : nullptr)
        s += "|" + std::to_string(stats->Health) + "/" + std::to_string(stats->Stamina);
  }
  return s;
}

// Fights 1 to 4 use pointer, keyboard, pointer and pad, and the pattern repeats. fight_ changes
// only in report, so the hand stays the same for a whole fight.
Autoplay::Hand Autoplay::hand() const {
  if (fight_ % 2 == 1) return Hand::Pointer;
  return fight_ % 4 == 0 ? Hand::Pad : Hand::Keyboard;
}

}  // namespace game
