#include "game/Game.h"

#include <chrono>
#include <cstdio>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/audio/Mixer.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/UserPaths.h"
#include "engine/core/World.h"
#include "engine/input/InputBindings.h"
#include "engine/platform/CrashListener.h"
#include "engine/platform/Watchdog.h"
#include "engine/platform/UrlPolicy.h"
#include "engine/prefs/DataFolder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIElement.h"
#include "game/content/FighterContent.h"
#include "game/fighter/User_Stats.h"
#include "game/fightscene/GameuiManager.h"
#include "game/match/FKManage.h"
#include "game/menu/PrefKeys.h"
#include "game/menu/MenuProgress.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/GameScenes.h"
#include "game/settings/ApplySettings.h"
#include "game/settings/SettingsStore.h"
#include "game/watch/Autoplay.h"
#include "game/watch/FightReport.h"
#include "game/watch/Monkey.h"
#include "game/watch/SceneWatch.h"

namespace game {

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

engine::World& Game::startWindowWorld(const GameOptions& options, engine::UrlOpener& urls, std::ostream& out,
                                      std::ostream& err) {
  autoplay_.reset();
  watched_ = nullptr;
  watchFightsLeft_ = 0;
  world_.reset();
  *settings_ = SettingsStore();
  focused_ = true;
  if (options.autoplay) {
    AutoplayOptions walk{options.seed, options.fights, options.dataDir, options.firstScene, policyFile_, true};
    autoplay_ = std::make_unique<Autoplay>(*content_, *bindings_, walk, out, err);
    shown_ = &autoplay_->world();
    return *shown_;
  }
  // Seeded as headless watch seeds its first fight, so that a seed shows the same fight in the
  // window as in the report (at the screenshot's fixed step).
  world_ = std::make_unique<engine::World>(fightSeed(options.seed, 1));
  engine::World& w = *world_;
  shown_ = &w;
  w.log().openDefaultFile();
  w.input().setBindings(*bindings_);
  if (!options.dataDir.empty())
    w.prefs().open(options.dataDir);
  else if (!options.watch)
    w.prefs().open(engine::userDataDir());
  w.addSystem(std::make_unique<engine::Mixer>(w));
  if (options.watch) {
    // Watch mode goes straight to the fight, so it leaves what the menu would.
    leaveProgressForFight(w.prefs());
    GamePlaySettings settings;
    if (options.touch) settings.play.controls = ControlSetUp::Mobile;
    settings.watch = true;
    settings.arenaSeed = options.seed;
    watchFightsLeft_ = options.fights - 1;
    GamePlayScene::add(w, *content_, settings, [this](GamePlayScene& built) {
      watched_ = &built;
      resultsShownAt_ = -1.0;
    });
    w.scenes().load(GamePlayScene::kName);
    return w;
  }
  // The settings sit beside the progress, in the same folder.
  settings_->open(options.dataDir.empty() ? engine::userDataDir() : options.dataDir, *bindings_,
                  [&w](const std::string& line) { w.log().warning(line); });
  applySettings(w, settings_->settings(), *bindings_);
  GameSceneSettings settings;
  settings.settings = settings_.get();
  settings.defaultBindings = bindings_.get();
  settings.forceTouch = options.touch;
  settings.arenaSeed = options.seed;
  settings.urls = &urls;
  settings.policyAddress = policyAddress();
  addGameScenes(w, *content_, settings);
  w.scenes().load(options.firstScene);
  return w;
}

void Game::beforeFrame(bool windowFocused) {
  if (shown_ && windowFocused != focused_) {
    focused_ = windowFocused;
    for (engine::GameObject* o : shown_->objects())
      o->sendMessage("OnApplicationFocus", engine::MessageArg::ofInt(focused_ ? 1 : 0));
  }
  if (autoplay_) autoplay_->beforeFrame();
  if (watched_ && watchFightsLeft_ > 0) startNextWatchedFight();
}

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
  resultsShownAt_ = -1.0;
  shown_->scenes().load(GamePlayScene::kName);
}

int Game::status() const { return autoplay_ ? autoplay_->status() : 0; }

WindowSettings Game::windowSettings() const {
  const GameSettings& s = settings_->settings();
  return {s.fullscreen, s.windowWidth, s.windowHeight, s.vsync, s.graphicsQuality};
}

bool Game::playsOnSavedSettings() const { return !settings_->path().empty(); }

void Game::keepGraphicsQuality(const std::string& chosen) {
  if (!playsOnSavedSettings()) return;
  GameSettings s = settings_->settings();
  s.graphicsQuality = chosen;
  settings_->set(s);
  settings_->saveIfDirty();
}

int Game::runWatch(const GameOptions& options, std::ostream& out) {
  engine::CrashListener::instance().setSeed(options.seed);
  for (int fight = 1; fight <= options.fights; ++fight) {
    SceneWatchOptions each;
    each.logToFile = true;
    SceneWatch watch(*content_, options.seed, fight, options.dataDir, each);
    engine::CrashListener::instance().startListening(watch.world());
    out << watch.run().json() << "\n" << std::flush;
    if (watch.world().quitRequested()) break;
  }
  return 0;
}

int Game::runAutoplay(const GameOptions& options, std::ostream& out, std::ostream& err) {
  engine::CrashListener::instance().setSeed(options.seed);
  AutoplayOptions walk{options.seed, options.fights, options.dataDir, options.firstScene, policyFile_, true};
  Autoplay autoplay(*content_, *bindings_, walk, out, err);
  engine::CrashListener::instance().startListening(autoplay.world());
  return autoplay.run();
}

int Game::runMonkey(const GameOptions& options, std::ostream& out, std::ostream& err) {
  engine::CrashListener::instance().setSeed(options.seed);
  const uint64_t seed = options.seed;
  MonkeyOptions monkeyOptions{seed, options.monkeyEvents, options.dataDir, policyFile_, true};
  std::unique_ptr<Monkey> made;
  try {
    made = std::make_unique<Monkey>(*content_, *bindings_, monkeyOptions, out, err);
  } catch (const std::exception& e) {
    err << "ringside: monkey: seed " << seed << ", before the first event: " << e.what() << "\n";
    return 1;
  }
  Monkey& monkey = *made;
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
      if (monkey.event() != noted) {
        noted = monkey.event();
        crash.setNote("monkey: seed " + std::to_string(seed) + ", event " + std::to_string(noted));
      }
      beforeFrame(monkey.focused());
      monkey.world().tick(Monkey::kFrameSeconds);
      monkey.afterFrame();
      watchdog.feed(monkey.event());
    }
  } catch (const std::exception& e) {
    err << "ringside: monkey: seed " << seed << ", event " << monkey.event() << ": " << e.what() << "\n";
    crash.setNote("");
    shown_ = nullptr;
    return 1;
  }
  crash.setNote("");
  shown_ = nullptr;
  return monkey.status();
}

}  // namespace game
