#pragma once
// A world holding the game's three scenes, built by their real builders, driven headless with
// injected input: taps on controls, keys and the back key.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InjectionDevice.h"
#include "engine/input/InputBindings.h"
#include "engine/platform/RecordingUrlOpener.h"

namespace engine {
class GameObject;
}
namespace game {
class SettingsStore;
}

class MenuLoop {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr const char* kPolicy = "https://ringside.example/privacy";

  // With settings: the menu has its settings screens, on a store kept with the progress in
  // dataDir ("": both in memory), put into effect at the start as the program does.
  struct WithSettings {
    std::string dataDir;
  };
  explicit MenuLoop(uint64_t seed = 3, std::optional<WithSettings> settings = std::nullopt);
  ~MenuLoop();
  // Starts the game at scene 0 and runs its first frame.
  void start();
  void run(double seconds);
  // Runs until the scene named is active (or the limit, in game seconds); returns whether it is.
  bool runUntilScene(const std::string& name, double limit = 20.0);
  // A pointer tap on the middle of the shown object of that name (two frames).
  void tap(const std::string& name);
  // One press and release of a key (two frames).
  void key(const std::string& key);
  void back();
  engine::GameObject* find(const std::string& name) const;
  bool shown(const std::string& name) const;
  // The text of the label named, or of the button named's caption.
  std::string text(const std::string& name) const;
  std::string scene() const { return world->scenes().activeName(); }
  // The object with the UI focus; nullptr when none.
  engine::GameObject* focus() const;
  // Every control reached with the arrow keys from where the focus lands in the panel named
  // (failing the test when the focus leaves it), and every interactable control in it.
  std::set<std::string> reachedByKeys(const std::string& panel);
  std::set<std::string> controlsOf(const std::string& panel) const;

  std::unique_ptr<engine::World> world;
  engine::RecordingUrlOpener urls;
  std::unique_ptr<engine::InjectionDevice> input;
  std::vector<std::string> log;
  engine::InputBindings defaults;                  // the bindings file's
  std::unique_ptr<game::SettingsStore> settings;  // with WithSettings only
};
