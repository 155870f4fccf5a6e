#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
class InjectionDevice;
struct InputBindings;
class RecordingUrlOpener;
class World;
}  // namespace engine

namespace game {

class FighterContent;

struct AutoplayOptions {
  uint64_t seed = 0;
  int fights = 1;        // 1 or more
  std::string dataDir;   // "" = a fresh store in memory, nothing saved
  int firstScene = 0;    // build index the walk starts at
  std::string policyFile;  // the privacy page the menus offer (its opening is recorded, never made)
  bool logToFile = false;  // the log file in the user's state folder, opened before the store
  bool offerWatchAgain = false;  // the fight's results offer to watch it again
};

// Walks the whole game as a player would, with injected input only: it accepts the consent,
// picks a fighter drawn from the seed in the selection panel, starts a fight (a practice fight
// every third one), lets the computer box for the player, and goes Home from the results (or,
// in practice, where nobody wins, from the pause panel after kPracticeSeconds). Odd fights are
// played with taps on the controls at their screen positions; even ones with keyboard
// navigation only (arrows and Return), every fourth with the pad's (D-pad and A).
//
// Back at the menu after each fight it writes one JSON line on out:
// {"fight":n,"scenes":[names visited],"practice":bool,"winner":"player"|"opponent"|null,
// "coins":<the menu's coin label>,"level":<stored>}; the scenes run from the one the walk to
// this fight began in. After the last fight it requests the world's quit. When nothing
// changes for kStuckSeconds of frame time (no scene, no panel, no fight progress) it writes on
// err the scene and the panel it stuck in, requests the quit and status() becomes 1.
//
// The world is its own, seeded as the window's game world; content and bindings must outlive
// the runner. The privacy page opens nothing (a recorder takes it).
class Autoplay {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  static constexpr double kStuckSeconds = 60.0;
  static constexpr double kPracticeSeconds = 12.0;  // in the fight scene before pausing
  static constexpr double kActionSeconds = 0.2;     // between two presses, as a hand would

  Autoplay(const FighterContent& content, const engine::InputBindings& bindings, const AutoplayOptions& options,
           std::ostream& out, std::ostream& err);
  ~Autoplay();

  engine::World& world() { return *world_; }
  // Decides this frame's input; call once before each tick.
  void beforeFrame();
  // Runs headless at kFrameSeconds until the world's quit is requested (by the walk's end, by
  // the game, or when stuck) and returns status().
  int run();
  // 0 while walking and once done; 1 once stuck.
  int status() const { return status_; }

 private:
  enum class Hand { Pointer, Keyboard, Pad };
  void observe();
  void act();
  void actConsent();
  void actMenu();
  void actFight();
  void report();
  // Presses the control named (shown) the way this fight's hand does; false when none shows.
  bool activate(const std::string& name);
  void tap(engine::GameObject& target);
  void navigate(engine::GameObject& target);
  void pressKey(const std::string& key);
  void pressBack();
  bool shown(const std::string& name) const;
  std::string signature() const;
  std::string topPanel() const;
  Hand hand() const;
  bool practiceFight() const { return fight_ % 3 == 0; }

  std::unique_ptr<engine::RecordingUrlOpener> urls_;  // outlives the world, which may reach it
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::InjectionDevice> input_;
  std::ostream* out_;
  std::ostream* err_;
  AutoplayOptions options_;
  std::mt19937_64 choices_;
  int status_ = 0;
  bool done_ = false;
  int fight_ = 1;          // the fight being walked to or played, 1-based
  int chosen_ = -1;        // the fighter drawn for this fight; -1 until drawn
  bool picked_ = false;    // chosen_ has been pressed in the selection panel
  bool started_ = false;   // play or practice pressed for this fight
  bool fought_ = false;    // this fight's scene has been entered
  std::string winner_;     // "player", "opponent", "" = none
  std::vector<std::string> scenes_;
  std::string scene_;
  double fightEnteredAt_ = 0.0;
  double nextActionAt_ = 0.0;
  // A release owed to the next frame: a key, or a finger lifted at a point.
  std::string keyUp_;
  bool fingerDown_ = false;
  glm::vec2 fingerAt_{0.0f};
  // Focus navigation: the arrow tried last from this focus, to try another when it did not move.
  engine::GameObject* lastFocus_ = nullptr;
  int triedAxis_ = 0;
  std::string lastSignature_;
  double unchanged_ = 0.0;
};

}  // namespace game
