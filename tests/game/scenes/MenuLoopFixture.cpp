/*
 * Drives a headless world one fixed frame at a time, so that a test can act as a player would and
 * look at the result. The constructor wires the log, UI events, injected input, mixer and scenes
 * but loads none of them, so start() has to come before any input or query. Input methods put an
 * event on the injection device and tick the world to have it handled; the queries read whatever
 * the last tick left. Pointers they return belong to the world and its current scene.
 */
#include "tests/game/scenes/MenuLoopFixture.h"

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/audio/Mixer.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/GameObject.h"
#include "engine/platform/CrashListener.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "game/content/FighterContent.h"
#include "game/scenes/GameScenes.h"
#include "game/settings/ApplySettings.h"
#include "game/settings/SettingsStore.h"

namespace {
// Built on first use and shared by each MenuLoop in the process, so a test that makes several
// worlds pays for the content once.
const game::FighterContent& content() {
  static const auto c = std::make_unique<game::FighterContent>(engine::assetsDir());
  return *c;
}
}  // namespace

MenuLoop::MenuLoop(uint64_t seed, std::optional<WithSettings> with)
    : world(std::make_unique<engine::World>(seed)),
      defaults(engine::InputBindings::fromFile(engine::assetsDir() + "/input/bindings.json")) {
  world->log().setStderr(false);
  // The listener captures this, which stays valid because a MenuLoop can be neither copied nor
  // moved.
  world->log().addListener([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
  engine::EventSystem::install(*world);
  input = std::make_unique<engine::InjectionDevice>(world->input());
  // The mixer runs as in every headless run, on its null output; nobody hears the music, so
  // no track is made.
  world->addSystem(std::make_unique<engine::Mixer>(*world)).setMixing(false);
  // The consent screen starts the crash listener: its files go to a folder of the test's own.
  engine::CrashListener::instance().setFolder((std::filesystem::temp_directory_path() /
                                               ("ringside_menu_loop_" + std::to_string(::getpid()))).string());
  world->input().setBindings(defaults);
  game::GameSceneSettings scenes;
  if (with) {
    settings = std::make_unique<game::SettingsStore>();
    // With an empty folder neither store is opened. Otherwise both are opened before
    // applySettings, so that the stored values are the ones put into effect.
    if (!with->dataDir.empty()) {
      world->prefs().open(with->dataDir);
      settings->open(with->dataDir, defaults, [this](const std::string& line) { world->log().warning(line); });
    }
    game::applySettings(*world, settings->settings(), defaults);
    scenes.settings = settings.get();
    scenes.defaultBindings = &defaults;
  }
  scenes.urls = &urls;
  scenes.policyAddress = kPolicy;
  game::addGameScenes(*world, content(), scenes);
}

void MenuLoop::start() {
  world->scenes().load(0);
  world->tick(kFrame);
}

// The 1e-9 absorbs rounding in the summed frame times, which could otherwise cost one frame more
// than asked for.
void MenuLoop::run(double seconds) {
  const double end = world->time().scaledTime + seconds;
  while (world->time().scaledTime < end - 1e-9) world->tick(kFrame);
}

// Checks before it ticks, so it returns at once if the scene is already active, and stops without
// a further frame once it becomes so.
bool MenuLoop::runUntilScene(const std::string& name, double limit) {
  const double end = world->time().scaledTime + limit;
  while (scene() != name && world->time().scaledTime < end) world->tick(kFrame);
  return scene() == name;
}

engine::GameObject* MenuLoop::find(const std::string& name) const { return world->findByName(name); }

// A missing object counts as not shown, so false does not tell hidden from absent.
bool MenuLoop::shown(const std::string& name) const {
  engine::GameObject* o = world->findByName(name, true);
  return o && o->activeInHierarchy();
}

// Reads hidden labels too. With no label found it returns a marker holding the name, so a failed
// comparison says which one was missing.
std::string MenuLoop::text(const std::string& name) const {
  engine::GameObject* o = world->findByName(name, true);
  auto* t = o ? o->getComponent<engine::Text>() : nullptr;
  // A button's caption is the label on its first child.
  if (!t && o && o->transform().childCount() > 0) t = o->transform().child(0)->gameObject().getComponent<engine::Text>();
  return t ? t->text : "<no label " + name + ">";
}

void MenuLoop::tap(const std::string& name) {
  engine::GameObject* o = find(name);
  if (!o) throw std::runtime_error("nothing shown named " + name);
  const engine::ScreenRect r = o->getComponent<engine::UIElement>()->screenRect();
  // Worked out once, so the release lands where the press did even if the first frame moves the
  // object. A rectangle from (100, 40) to (300, 80) is tapped at (200, 60).
  const glm::vec2 at = (r.min + r.max) * 0.5f;
  input->touchDown(0, at);
  world->tick(kFrame);
  input->touchUp(0, at);
  world->tick(kFrame);
}

void MenuLoop::key(const std::string& k) {
  input->key(k, true);
  world->tick(kFrame);
  input->key(k, false);
  world->tick(kFrame);
}

void MenuLoop::back() {
  input->back();
  world->tick(kFrame);
  world->tick(kFrame);
}

// Members go in reverse order of declaration, so without the reset the log that the world's
// listener writes to would also go before the world.
MenuLoop::~MenuLoop() {
  world.reset();  // before the settings its scenes link to
}

engine::GameObject* MenuLoop::focus() const { return world->system<engine::EventSystem>()->selected(); }

// A depth-first search over focus moves: each control found is tried once with the four arrows, at
// two frames a key, so 16 controls take 128 frames. With no focus after the first tick the result
// is empty.
std::set<std::string> MenuLoop::reachedByKeys(const std::string& panel) {
  auto* events = world->system<engine::EventSystem>();
  engine::GameObject* p = find(panel);
  std::set<engine::GameObject*> seen;
  std::vector<engine::GameObject*> todo;
  world->tick(kFrame);
  if (focus()) todo.push_back(focus());
  while (!todo.empty()) {
    engine::GameObject* at = todo.back();
    todo.pop_back();
    if (!seen.insert(at).second) continue;
    EXPECT_TRUE(at->transform().isChildOf(p->transform())) << at->name() << " is outside " << panel;
    for (const char* k : {"Up", "Down", "Left", "Right"}) {
      // The previous arrow may have moved the focus, so each one starts again from the control
      // being tried.
      events->setSelected(at);
      key(k);
      if (focus()) todo.push_back(focus());
    }
  }
  std::set<std::string> names;
  for (engine::GameObject* o : seen) names.insert(o->name());
  return names;
}

std::set<std::string> MenuLoop::controlsOf(const std::string& panel) const {
  std::set<std::string> names;
  for (engine::Selectable* s : world->findObjectsOfType<engine::Selectable>())
    if (s->interactable && s->gameObject().transform().isChildOf(find(panel)->transform()))
      names.insert(s->gameObject().name());
  return names;
}
