/*
 * Builds the world that a window or a headless run plays, drives it frame by frame and turns its
 * end into an exit status. buildWorld() makes both live and replayed worlds, and a window's loop
 * then calls beforeFrame() ahead of each tick to learn which world to tick and, in a replay, by
 * how many seconds. The headless runs tick worlds themselves or leave that to SceneWatch and
 * Autoplay. shown_ points at the current world without owning it, as recorder_ and watched_ point
 * at parts tied to one world, so they are cleared or set again when worlds change.
 */
#include "game/Game.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/UserPaths.h"
#include "engine/core/World.h"
#include "engine/input/InputBindings.h"
#include "engine/platform/CrashListener.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/Watchdog.h"
#include "engine/platform/UrlPolicy.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/DataFolder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIElement.h"
#include "game/content/FighterContent.h"
#include "game/fighter/User_Stats.h"
#include "game/fightscene/GameuiManager.h"
#include "game/fightscene/WatchAgain.h"
#include "game/match/FKManage.h"
#include "game/menu/PrefKeys.h"
#include "game/menu/MenuProgress.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LoadingScreen.h"
#include "game/scenes/MainMenuScene.h"
#include "game/settings/ApplySettings.h"
#include "game/settings/ControlSlot.h"
#include "game/settings/SettingsStore.h"
#include "game/watch/Autoplay.h"
#include "game/watch/FightReport.h"
#include "game/watch/FightResume.h"
#include "game/watch/Monkey.h"
#include "game/watch/ReplayError.h"
#include "game/watch/ReplayFile.h"
#include "game/watch/ReplayPlayer.h"
#include "game/watch/ReplayRecorder.h"
#include "game/watch/StateCheck.h"
#include "game/watch/SceneWatch.h"

namespace game {

// Throws when the bindings file does not load or lacks an axis or button that User_Stats reads, so
// a constructed Game has bindings a fighter can be played with.
Game::Game(const std::string& assetsDir)
    : content_(std::make_unique<FighterContent>(assetsDir)),
      bindings_(std::make_unique<engine::InputBindings>()),
      settings_(std::make_unique<SettingsStore>()),
      policyFile_(assetsDir + "/privacy/index.html") {
  const std::string bindingsFile = assetsDir + "/input/bindings.json";
  *bindings_ = engine::InputBindings::fromFile(bindingsFile);
  bindings_->require(User_Stats::kInputAxes, User_Stats::kInputButtons, bindingsFile);
}

Game::Game() : Game(engine::assetsDir()) {}

void Game::useSoundCache() { content_->cacheSoundsIn(engine::userCacheDir() + "/sounds"); }

Game::~Game() = default;

std::optional<int> Game::sceneIndex(std::string_view nameOrIndex) { return gameSceneIndex(nameOrIndex); }

std::optional<std::string> Game::whyUnusableDataFolder(const std::string& folder) {
  return engine::whyUnusableDataFolder(folder);
}

std::string Game::policyAddress() const { return engine::UrlPolicy::fileUrl(policyFile_); }

// The returned world belongs to autoplay_ or world_ and lasts until the next call, which destroys
// it. A replay must outlive the world built from it, because the scenes may be given a pointer to
// its bindings. The caller attaches the player or recorder afterwards, since both need the
// finished world.
engine::World& Game::buildWorld(const GameOptions& options, engine::UrlOpener& urls, std::ostream& out,
                                std::ostream& err, const ReplayHeader* replay) {
  // The player lets go of the old world's input before that world goes.
  player_.reset();
  autoplay_.reset();
  // Neither pointer owns its target. Both are cleared here so that nothing reaches into the old
  // world once it is destroyed.
  watched_ = nullptr;
  watchFightsLeft_ = 0;
  recorder_ = nullptr;
  world_.reset();
  *settings_ = SettingsStore();
  // A new world counts as focused. If the window is out of focus at that moment, the next
  // beforeFrame() sees a difference and sends the change to the world.
  focused_ = true;
  resultsShownAt_ = -1.0;
  // A replay runs on the bindings it was recorded with, since the same recorded input under other
  // bindings could mean other moves.
  const engine::InputBindings& bindings = replay ? replay->bindings : *bindings_;
  if (options.autoplay) {
    // A replay plays the walk's own world, but its input comes from the file: the walk is
    // never asked for a frame.
    offersWatchAgain_ = replay ? replay->watchAgain : !options.dataDir.empty();
    // A replay passes an empty data folder, so the walk is not pointed at the player's progress;
    // the recorded progress is restored into its world just below.
    AutoplayOptions walk{options.seed, options.fights, replay ? "" : options.dataDir, options.firstScene, policyFile_,
                         !replay, offersWatchAgain_};
    autoplay_ = std::make_unique<Autoplay>(*content_, bindings, walk, out, err);
    shown_ = &autoplay_->world();
    if (replay) replay->restoreProgress(shown_->prefs());
    if (replay && replay->start) shown_->addSystem(std::make_unique<FightResume>(*replay));
    return *shown_;
  }
  // Seeded as headless watch seeds its first fight, so that a seed shows the same fight in the
  // window as in the report (at the screenshot's fixed step).
  world_ = std::make_unique<engine::World>(fightSeed(options.seed, replay ? replay->fight : 1));
  engine::World& w = *world_;
  shown_ = &w;
  if (!replay) w.log().openDefaultFile();
  w.input().setBindings(bindings);
  // Progress comes from the replay, else from the named folder, else from the user's own folder.
  // Watch mode without a folder opens nothing, so its store has no path, and the lines that depend
  // on that path offer no second viewing and keep no last fight.
  if (replay)
    replay->restoreProgress(w.prefs());
  else if (!options.dataDir.empty())
    w.prefs().open(options.dataDir);
  else if (!options.watch)
    w.prefs().open(engine::userDataDir());
  w.addSystem(std::make_unique<engine::Mixer>(w));
  if (replay && replay->start) w.addSystem(std::make_unique<FightResume>(*replay));
  // Only a run that keeps its progress keeps its last fight to watch again.
  offersWatchAgain_ = replay ? replay->watchAgain : !w.prefs().path().empty();
  if (options.watch) {
    // Watch mode goes straight to the fight, so it leaves what the menu would.
    leaveProgressForFight(w.prefs());
    GamePlaySettings settings;
    settings.play = replay ? replay->play : playFor(options);
    settings.watch = true;
    settings.arenaSeed = options.seed;
    settings.offerWatchAgain = offersWatchAgain_;
    // The load below plays the first fight, so only the others are counted: with 3 fights, 2
    // restarts are left.
    watchFightsLeft_ = options.fights - 1;
    // Handing over the scene from this callback, not once after the load, keeps watched_ on the
    // current scene when startNextWatchedFight() loads the scene again.
    GamePlayScene::add(w, *content_, settings, [this](GamePlayScene& built) {
      watched_ = &built;
      resultsShownAt_ = -1.0;
    });
    w.scenes().load(GamePlayScene::kName);
    return w;
  }
  // The settings sit beside the progress, in the same folder. A replay reads no settings file:
  // it keeps the recorded ones in memory.
  const engine::InputBindings* defaults = bindings_.get();
  // This has to come before applySettings(): either branch fills settings_, which is read there,
  // and a replay also decides which bindings count as the defaults.
  if (replay)
    defaults = &replaySettings(*replay);
  else
    settings_->open(options.dataDir.empty() ? engine::userDataDir() : options.dataDir, *bindings_,
                    [&w](const std::string& line) { w.log().warning(line); });
  applySettings(w, settings_->settings(), *defaults);
  GameSceneSettings settings;
  // The scenes get the address of the store itself. buildWorld() assigns a fresh value into the
  // same object instead of replacing it, so the address stays good for the life of this Game.
  settings.settings = settings_.get();
  settings.defaultBindings = defaults;
  settings.forceTouch = options.touch;
  settings.arenaSeed = options.seed;
  settings.urls = &urls;
  settings.policyAddress = policyAddress();
  settings.offerWatchAgain = offersWatchAgain_;
  addGameScenes(w, *content_, settings);
  w.scenes().load(options.firstScene);
  return w;
}

// Touch is applied last, so it overrides the control scheme from either source. For a normal game
// the settings must already be open, or this returns the defaults.
PlaySettings Game::playFor(const GameOptions& options) const {
  // Watch and autoplay box on the default settings; the game on the player's.
  PlaySettings play = options.watch || options.autoplay ? PlaySettings{} : settings_->settings().play;
  if (options.touch) play.controls = ControlSetUp::Mobile;
  return play;
}

// Expects the freshly emptied store that buildWorld() leaves. The settings are only set, with no
// file opened, so the store has no path and keepGraphicsQuality() writes nothing during a replay.
// The result refers either to bindings_ or into the replay, not to a copy.
const engine::InputBindings& Game::replaySettings(const ReplayHeader& replay) {
  GameSettings recorded;
  recorded.play = replay.play;
  // The recorded bindings as this game's defaults with the player's remaps, so that the
  // controls screen shows them and a reset puts back what it did; bindings that no remaps of
  // ours make are played as they are, with none.
  const auto remaps = remapsBetween(*bindings_, replay.bindings);
  if (remaps) recorded.remaps = *remaps;
  settings_->set(recorded);
  return remaps ? *bindings_ : replay.bindings;
}

// Call it after the world is built: the bindings are read from the world's input, and
// offersWatchAgain_ must already hold this run's value. Autoplay is tested before watch, the same
// precedence buildWorld() uses, so the recorded mode names the path that was really taken.
ReplayHeader Game::headerFor(const GameOptions& options, engine::World& world, int fight) const {
  ReplayHeader h;
  h.build = options.build;
  h.mode = options.autoplay ? ReplayMode::Autoplay : options.watch ? ReplayMode::Watch : ReplayMode::Game;
  h.seed = options.seed;
  h.fight = fight;
  h.fights = options.fights;
  h.firstScene = options.firstScene;
  h.play = playFor(options);
  h.watchAgain = offersWatchAgain_;
  h.bindings = world.input().bindings();
  return h;
}

// Keeps the addresses of urls, out and err, because beforeFrame() may call this again after a
// fight is watched again. All three must outlive the window run.
engine::World& Game::startWindowWorld(const GameOptions& options, engine::UrlOpener& urls, std::ostream& out,
                                      std::ostream& err) {
  replay_.reset();
  // Lets windowSettings() follow the settings store again after a replay held the window as it
  // was.
  heldWindow_.reset();
  live_ = options;
  urls_ = &urls;
  out_ = &out;
  err_ = &err;
  engine::World& w = buildWorld(options, urls, out, err, nullptr);
  recordFile_ = options.record;
  const std::string& prefsFile = w.prefs().path();
  // Recording needs a reason: a file asked for with --record, or a progress folder to keep the
  // last fight in. A watch run with neither gets no recorder.
  if (!recordFile_.empty() || !prefsFile.empty()) {
    // Only --record keeps the whole run; the last fight is kept on its own, one fight long.
    recorder_ = &ReplayRecorder::attach(w, headerFor(options, w, 1), !recordFile_.empty());
    // The play settings are asked for through a callback, so that a fight recorded later carries
    // the settings of that time and not those at the start of the run.
    if (!prefsFile.empty())
      recorder_->keepLastFightIn((std::filesystem::path(prefsFile).parent_path() / kLastFightFile).string(),
                                 [this] { return playFor(live_); });
  }
  return w;
}

std::unique_ptr<engine::World> Game::loadingWorld() {
  auto world = std::make_unique<engine::World>();
  LoadingScreen::build(*world);
  return world;
}

// A frame length in the result is the one the recording had and must be used for the tick; without
// one the caller picks its own. When newWorld is set, the world from the previous call is gone and
// references to it must be dropped.
Game::WindowFrame Game::beforeFrame(bool windowFocused) {
  if (replay_) return replayFrame();
  // The recorder is told the focus on each frame, while the world hears only of changes.
  if (recorder_) recorder_->setFocus(windowFocused);
  if (shown_ && windowFocused != focused_) {
    focused_ = windowFocused;
    ReplayPlayer::sendFocus(*shown_, focused_);
  }
  if (autoplay_) autoplay_->beforeFrame();
  // This runs before the tick, at the same point of the frame as in playFrame() and replayFrame(),
  // so a replayed run starts its next fight on the same frame.
  if (watched_ && watchFightsLeft_ > 0) startNextWatchedFight();
  // Only a run that has just kept its fight can offer it again.
  if (recorder_ && recorder_->lastFightKept())
    if (auto* again = shown_->findObjectOfType<WatchAgain>(); again && again->take()) return startWatchingAgain();
  return {shown_, false, std::nullopt};
}

// Describes the current world as one JSON object, or "{}" when there is none. "screen" is null
// without an event system, and "fight" is present only when both fighters exist. Controls are
// keyed by object name, so of two with the same name the later one replaces the earlier.
std::string Game::stateJson() const {
  if (!shown_) return "{}";
  nlohmann::json j;
  j["scene"] = shown_->scenes().activeName();
  j["coins"] = PrefKeys::kCoins.read(shown_->prefs());
  j["level"] = PrefKeys::kLevel.read(shown_->prefs());
  j["paused"] = shown_->time().paused;
  const auto* events = shown_->system<engine::EventSystem>();
  j["screen"] = events ? nlohmann::json::array({events->screenSize().x, events->screenSize().y}) : nlohmann::json();
  nlohmann::json controls = nlohmann::json::object();
  for (const engine::GameObject* o : shown_->objects()) {
    const auto* element = o->getComponent<engine::UIElement>();
    // Only what a pointer could use is listed: shown, open to raycasts, and carrying a Selectable
    // or an EventTrigger.
    if (!element || !element->isShown() || !element->raycastTarget) continue;
    if (!o->getComponent<engine::Selectable>() && !o->getComponent<engine::EventTrigger>()) continue;
    const engine::ScreenRect r = element->screenRect();
    controls[o->name()] = {r.min.x, r.min.y, r.max.x, r.max.y};
  }
  j["controls"] = std::move(controls);
  if (const auto* director = shown_->findObjectOfType<FKManage>()) {
    const User_Stats* player = director->LocalPlayer ? director->LocalPlayer->getComponent<User_Stats>() : nullptr;
    const User_Stats* enemy = director->Enemy ? director->Enemy->getComponent<User_Stats>() : nullptr;
    if (player && enemy) j["fight"] = {{"player", player->Health}, {"opponent", enemy->Health}};
  }
  return j.dump();
}

// Called once a frame while fights are left. It notes the time when a result panel is first seen
// active, then waits until kWatchResultsSeconds of the world's scaled time have passed before
// loading the next fight.
void Game::startNextWatchedFight() {
  const GameuiManager* ui = watched_->setup;
  const bool results =
      ui && ((ui->gameWinPanel && ui->gameWinPanel->activeSelf()) || (ui->GameFail && ui->GameFail->activeSelf()));
  if (!results) return;
  const double now = shown_->time().scaledTime;
  if (resultsShownAt_ < 0.0) resultsShownAt_ = now;
  if (now - resultsShownAt_ < kWatchResultsSeconds) return;
  // The scene is built again from scratch: the same world, a fresh fight.
  --watchFightsLeft_;
  // Back to the negative "not seen yet" mark, so the next result is shown for its full time as
  // well.
  resultsShownAt_ = -1.0;
  shown_->scenes().load(GamePlayScene::kName);
}

// Loading comes first, so when it throws a ReplayError the earlier replay and its flags are
// untouched. The flags make the new replay fast-forward and report once each.
void Game::loadReplay(const std::string& file) {
  replay_ = std::make_unique<ReplayFile>(ReplayFile::load(file));
  replayName_ = file;
  replayReported_ = false;
  replayFramePending_ = false;
  fastForwarded_ = false;
}

// Turns the recorded header back into options, so that buildWorld() takes the same branch as the
// recorded run. The player is made last because buildWorld() drops any player it finds. Links go
// to an opener of the replay's own, not to the window's.
engine::World& Game::startPlayback(std::ostream& out, std::ostream& err) {
  const ReplayHeader& h = replay_->header;
  GameOptions o;
  o.touch = h.play.controls == ControlSetUp::Mobile;
  o.watch = h.mode == ReplayMode::Watch;
  o.autoplay = h.mode == ReplayMode::Autoplay;
  o.seed = h.seed;
  o.fights = h.fights;
  o.firstScene = h.firstScene;
  if (!replayUrls_) replayUrls_ = std::make_unique<engine::RecordingUrlOpener>();
  engine::World& w = buildWorld(o, *replayUrls_, out, err, &h);
  player_ = std::make_unique<ReplayPlayer>(w, *replay_);
  return w;
}

// A ReplayError from loading reaches the caller. With watchingAgain_ off, the end of the replay
// reports and asks to quit instead of going back to the menu.
engine::World& Game::startWindowReplay(const std::string& file, std::ostream& out, std::ostream& err) {
  loadReplay(file);
  watchingAgain_ = false;
  out_ = &out;
  err_ = &err;
  return startPlayback(out, err);
}

// One whole replayed frame: the player supplies the input and the recorded length, the world
// ticks, and the player then looks at the outcome. replayFrame() does the same in halves, because
// there the window's loop does the tick.
void Game::playFrame() {
  const float seconds = player_->beforeFrame();
  if (watched_ && watchFightsLeft_ > 0) startNextWatchedFight();
  shown_->tick(seconds);
  player_->afterFrame();
}

Game::WindowFrame Game::replayFrame() {
  // The caller has ticked the world since the last call, so the frame handed out then is closed
  // here, before the next begins or the end is tested.
  if (replayFramePending_) {
    player_->afterFrame();
    replayFramePending_ = false;
  }
  // With showFrom at 100, frames 1 to 99 are played within this one call and frame 100 is the
  // first handed to the window. Poses and sound are switched off meanwhile and put back as they
  // were found.
  if (!fastForwarded_ && replay_->showFrom > 1) {
    fastForwarded_ = true;
    // The frames before the show frame are not seen or heard.
    auto& animation = engine::AnimationSystem::ensure(*shown_);
    auto* mixer = shown_->system<engine::Mixer>();
    const bool posed = animation.evaluatePoses;
    const bool mixing = mixer && mixer->mixing();
    animation.evaluatePoses = false;
    if (mixer) mixer->setMixing(false);
    while (!player_->done() && player_->nextFrame() < replay_->showFrom) playFrame();
    animation.evaluatePoses = posed;
    if (mixer) mixer->setMixing(mixing);
  }
  if (!player_->done()) {
    const float seconds = player_->beforeFrame();
    if (watched_ && watchFightsLeft_ > 0) startNextWatchedFight();
    replayFramePending_ = true;
    return {shown_, false, seconds};
  }
  if (watchingAgain_) {
    // Back to the game, at the menu, with the progress as the fight left it.
    if (player_->mismatch())
      shown_->log().warning("the fight watched again went its own way at " + *player_->mismatch());
    // The player was made from the replay, so it goes first.
    player_.reset();
    replay_.reset();
    watchingAgain_ = false;
    // A copy, because startWindowWorld() assigns its options to live_. The record path is cleared
    // since that recording is already written, and a new one would replace it.
    GameOptions menu = live_;
    menu.record.clear();
    menu.firstScene = MainMenuScene::kBuildIndex;
    return {&startWindowWorld(menu, *urls_, *out_, *err_), true, std::nullopt};
  }
  // The loop may call again before the quit takes effect; the flag keeps the report to one line,
  // and later calls just hand back the same world.
  if (!replayReported_) {
    replayReported_ = true;
    if (reportReplay(*out_, *err_) != 0) status_ = 1;
    shown_->requestQuit();
  }
  return {shown_, false, std::nullopt};
}

// Swaps the live game for a replay of its last fight. If the file cannot be loaded, the live world
// goes on with a warning in its log.
Game::WindowFrame Game::startWatchingAgain() {
  // The --record file has to be written now: startPlayback() destroys the world and clears
  // recorder_, and the text would be lost with them.
  finishRecording(*err_);
  const std::string path = recorder_->lastFightPath();
  try {
    loadReplay(path);
  } catch (const ReplayError& e) {
    shown_->log().warning(std::string("the last fight cannot be watched again: ") + e.what());
    // beforeFrame() takes a non-null replay_ to mean playback, so it must be null for the live
    // game to continue.
    replay_.reset();
    return {shown_, false, std::nullopt};
  }
  watchingAgain_ = true;
  // Taken before startPlayback() empties the settings store; otherwise the window would jump to
  // default size and quality for the length of the replay.
  heldWindow_ = windowSettings();
  startPlayback(*out_, *err_);
  WindowFrame first = replayFrame();
  first.newWorld = true;
  return first;
}

// Returns 1 when the replay went its own way, else 0. The JSON line is written in both cases, and
// "result" stays "none" when the final state holds no value of that name.
int Game::reportReplay(std::ostream& out, std::ostream& err) {
  const StateCheck last = StateCheck::take(*shown_);
  std::string result = "none";
  for (const auto& [name, value] : last.values)
    if (name == "result") result = value;
  nlohmann::json line;
  line["replay"] = replayName_;
  // nextFrame() is the frame still to come: after 120 played frames it is 121, and 120 is
  // reported.
  line["frames"] = player_->nextFrame() - 1;
  line["checks"] = player_->checksMatched();
  line["matches"] = !player_->mismatch().has_value();
  line["result"] = result;
  out << line.dump() << "\n" << std::flush;
  if (!player_->mismatch()) return 0;
  err << "ringside: " << replayName_ << ": the replay differs from the recording at " << *player_->mismatch() << "\n";
  return 1;
}

// Plays the replay as fast as it will go. A file that cannot be loaded and a replay that differs
// both give 1, with the reason on err.
int Game::runReplay(const std::string& file, std::ostream& out, std::ostream& err) {
  try {
    loadReplay(file);
  } catch (const ReplayError& e) {
    err << "ringside: " << e.what() << "\n";
    return 1;
  }
  engine::World& w = startPlayback(out, err);
  engine::CrashListener::instance().startListening(w);
  // Nobody sees or hears a headless replay: no poses to draw, no samples to mix.
  engine::AnimationSystem::ensure(w).evaluatePoses = false;
  if (auto* mixer = w.system<engine::Mixer>()) mixer->setMixing(false);
  while (!player_->done()) playFrame();
  const int status = reportReplay(out, err);
  player_.reset();
  return status;
}

int Game::status() const { return autoplay_ && autoplay_->status() != 0 ? 1 : status_; }

int Game::finishWindowRun(std::ostream& err) {
  finishRecording(err);
  return status();
}

// Does nothing without a pending file, so it can be called again at the end of a run after
// startWatchingAgain() has already written. The recorder's world must still be alive. A failed
// write is reported, sets the exit status and is not tried again.
void Game::finishRecording(std::ostream& err) {
  if (recordFile_.empty() || !recorder_) return;
  const std::string folder = std::filesystem::path(recordFile_).parent_path().string();
  if (const auto why = engine::writeFileAtomically(folder, recordFile_, recorder_->text())) {
    err << "ringside: --record: " << recordFile_ << " cannot be written: " << *why << "\n";
    status_ = 1;
  }
  recordFile_.clear();
}

WindowSettings Game::windowSettings() const {
  if (heldWindow_) return *heldWindow_;
  const GameSettings& s = settings_->settings();
  return {s.fullscreen, s.windowWidth, s.windowHeight, s.vsync, s.graphicsQuality};
}

bool Game::playsOnSavedSettings() const { return !settings_->path().empty(); }

// A replay, or a run that opened no settings file, keeps nothing. Otherwise the settings are
// copied, changed in one field and set back, so the player's other choices survive.
void Game::keepGraphicsQuality(const std::string& chosen) {
  if (!playsOnSavedSettings()) return;
  GameSettings s = settings_->settings();
  s.graphicsQuality = chosen;
  settings_->set(s);
  settings_->saveIfDirty();
}

// Each fight gets a world of its own that ends with its pass of the loop, so the recording is
// written and recorder_ cleared inside the pass. A quit request in one fight cancels those still
// to come.
int Game::runWatch(const GameOptions& options, std::ostream& out) {
  engine::CrashListener::instance().setSeed(options.seed);
  for (int fight = 1; fight <= options.fights; ++fight) {
    SceneWatchOptions each;
    each.logToFile = true;
    SceneWatch watch(*content_, options.seed, fight, options.dataDir, each);
    engine::CrashListener::instance().startListening(watch.world());
    // Only the first fight is recorded: a replay is one world.
    recorder_ = nullptr;
    offersWatchAgain_ = false;
    if (fight == 1 && !options.record.empty()) {
      GameOptions one = options;
      // headerFor() derives the mode and play settings from the options, so the copy makes sure
      // the recording is marked as a watched fight.
      one.watch = true;
      recorder_ = &ReplayRecorder::attach(watch.world(), headerFor(one, watch.world(), fight));
      recordFile_ = options.record;
    }
    out << watch.run().json() << "\n" << std::flush;
    finishRecording(std::cerr);
    recorder_ = nullptr;
    if (watch.world().quitRequested()) break;
  }
  return status_;
}

int Game::runAutoplay(const GameOptions& options, std::ostream& out, std::ostream& err) {
  engine::CrashListener::instance().setSeed(options.seed);
  AutoplayOptions walk{options.seed, options.fights, options.dataDir, options.firstScene, policyFile_, true};
  Autoplay autoplay(*content_, *bindings_, walk, out, err);
  engine::CrashListener::instance().startListening(autoplay.world());
  recordFile_ = options.record;
  // Must be set before headerFor() runs in the next statement, which copies it into the recording.
  offersWatchAgain_ = false;
  recorder_ = recordFile_.empty() ? nullptr : &ReplayRecorder::attach(autoplay.world(), headerFor(options, autoplay.world(), 1));
  const int status = autoplay.run();
  finishRecording(err);
  recorder_ = nullptr;
  // A failure of the walk itself wins over a recording that could not be written.
  return status != 0 ? status : status_;
}

// Returns 1 when an exception ends the run, naming the seed and event so that the run can be
// repeated up to that point; otherwise the status is the monkey's own.
int Game::runMonkey(const GameOptions& options, std::ostream& out, std::ostream& err) {
  engine::CrashListener::instance().setSeed(options.seed);
  const uint64_t seed = options.seed;
  MonkeyOptions monkeyOptions{seed, options.monkeyEvents, options.dataDir, policyFile_, true};
  // Held by pointer so that a throw while building is caught here, apart from one during play, and
  // the object still outlives this try block.
  std::unique_ptr<Monkey> made;
  try {
    made = std::make_unique<Monkey>(*content_, *bindings_, monkeyOptions, out, err);
  } catch (const std::exception& e) {
    err << "ringside: monkey: seed " << seed << ", before the first event: " << e.what() << "\n";
    return 1;
  }
  Monkey& monkey = *made;
  // Its worlds are its own: no replay plays and nothing records through beforeFrame().
  player_.reset();
  replay_.reset();
  recorder_ = nullptr;
  engine::Watchdog watchdog(std::chrono::seconds(kHangSeconds), [seed](int64_t event) {
    std::fprintf(stderr, "ringside: monkey: seed %llu, event %lld: no frame has ended for %d s\n",
                 static_cast<unsigned long long>(seed), static_cast<long long>(event), kHangSeconds);
  });
  // A crash or a sanitizer's report says where the run was, to play up to it again.
  engine::CrashListener& crash = engine::CrashListener::instance();
  int started = 0;
  int64_t noted = -1;
  try {
    while (!monkey.finished()) {
      // Each start is a new world, seen as a window's game would be: focused at first.
      if (monkey.starts() != started) {
        started = monkey.starts();
        shown_ = &monkey.world();
        focused_ = true;
        crash.startListening(*shown_);
      }
      monkey.beforeFrame();
      // The crash note is rewritten only when the event number moves on, not on each frame.
      if (monkey.event() != noted) {
        noted = monkey.event();
        crash.setNote("monkey: seed " + std::to_string(seed) + ", event " + std::to_string(noted));
      }
      // Only the effects of this call matter, such as passing on a change of focus. Its result is
      // ignored, because the monkey ticks its own world by a fixed step.
      beforeFrame(monkey.focused());
      monkey.world().tick(Monkey::kFrameSeconds);
      monkey.afterFrame();
      // Fed after the tick has returned, so a tick that hangs leaves the watchdog waiting and its
      // message names the last event fed.
      watchdog.feed(monkey.event());
    }
  } catch (const std::exception& e) {
    err << "ringside: monkey: seed " << seed << ", event " << monkey.event() << ": " << e.what() << "\n";
    crash.setNote("");
    // The monkey's world is destroyed on return, and a stale pointer would be read by stateJson();
    // with null it answers "{}".
    shown_ = nullptr;
    return 1;
  }
  crash.setNote("");
  shown_ = nullptr;
  return monkey.status();
}

}  // namespace game
