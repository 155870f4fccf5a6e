#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "game/settings/SettingsStore.h"
#include "game/watch/ProgressRules.h"

namespace engine {
class InjectionDevice;
struct InputBindings;
class RecordingUrlOpener;
class World;
}  // namespace engine

namespace game {

class FighterContent;

struct MonkeyOptions {
  uint64_t seed = 0;
  int64_t events = 1000;   // 1 or more
  std::string dataDir;     // "" = a folder of its own in the temporary folder, removed after
                           // a run that passed
  std::string policyFile;  // the privacy page the screens offer (its opening is recorded, never made)
  bool logToFile = false;  // the log file in the user's state folder, opened before the store
};

// Plays the whole game with a seeded stream of random input: keys (the bound ones, Escape,
// Return, the arrows, F11 and a few that nothing binds), pad buttons and the sticks the
// bindings name, clicks, taps and drags at screen points (most on a control that shows, the
// rest anywhere, a few off the screen), focus losses and gains, and screen sizes from 320x180
// to 2560x1440, landscape or portrait. Every screen is reached through the game's own controls
// from the consent screen on; when the game quits, it starts again on the same data folder,
// with a control scheme (keys or touch) and a corner boxer (the player or the computer) drawn
// for that start.
//
// After each frame it checks the stored progress (ProgressRules, starting from what the folder
// held; after a frame that changed it, the file too; after each start, the store read back)
// and that the game goes on: game time stands still only under the pause panel, and no
// loading panel stays up for kLoadingSeconds. The first fault ends the run: one line on err,
// "ringside: monkey: seed S, event E: <what>" (E events issued: a run of E events from seed S
// plays up to the fault), status() 1, and a folder of its own is kept for a look. After the
// last event's frames (or a fault) it writes one JSON line on out:
//   {"seed":S,"events":issued,"frames":F,"games":started,"fights":entered,"wins":paid,
//    "coins":C,"level":L,"screens":{"<screen>":{"entered":n,"events":n},...},"unreached":[...]}
// screens by name (kScreens, or the name of a panel no screen names); unreached lists the
// kScreens never entered. The same seed and count give the same line.
//
// content and bindings must outlive the runner.
class Monkey {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  // Each event is followed by 1 to this many frames, drawn (eight times as many on a loading
  // panel).
  static constexpr int kMaxFramesPerEvent = 4;
  static constexpr double kStandstillSeconds = 120.0;  // real-clock seconds
  static constexpr double kLoadingSeconds = 60.0;      // real-clock seconds
  static constexpr std::array<std::string_view, 9> kScreens{"consent", "menu",    "fighters", "privacy", "settings",
                                                            "controls", "fight", "pause",    "results"};

  Monkey(const FighterContent& content, const engine::InputBindings& bindings, const MonkeyOptions& options,
         std::ostream& out, std::ostream& err);
  ~Monkey();

  // The game's world now; a new one each time the game starts again (see starts()).
  engine::World& world() { return *world_; }
  // Games started so far, from 1.
  int starts() const { return starts_; }
  // Whether the window would have the focus in the coming frame.
  bool focused() const { return focused_; }
  // Events issued so far: a run of that many events with the same seed plays up to here.
  int64_t event() const { return event_; }
  bool finished() const { return done_; }
  // 0 while playing and after a run that passed; 1 after a fault.
  int status() const { return status_; }

  // Decides the coming frame's input; call before each tick.
  void beforeFrame();
  // Checks the frame just run, counts the screens, and starts the game again after a quit.
  void afterFrame();

 private:
  enum class Kind { Key, Submit, Back, Pad, Stick, Click, Tap, Drag, Hover, Focus, Resize, Release };
  struct Screen {
    int64_t entered = 0;
    int64_t events = 0;
  };
  void startGame();
  void endRun();
  void fail(const std::string& what);
  void issue();
  void releasePending();
  Kind drawKind();
  bool isBack(const std::string& key) const;
  // Whether to hold back, this time, what would leave the screen up now.
  bool spared();
  void toggleKey(const std::string& key);
  void tapKey(const std::string& key);
  void pointerEvent(Kind kind);
  void drag();
  void resize();
  void loseOrRegainFocus();
  glm::vec2 point();
  std::string screen() const;
  void checkProgress();
  void checkProgressing();
  uint64_t draw(uint64_t n);  // uniform in [0, n)
  float unit();               // uniform in [0, 1)

  const FighterContent* content_;
  const engine::InputBindings* bindings_;
  SettingsStore settings_;  // the player's settings in the run's folder, reopened at each start
  MonkeyOptions options_;
  std::ostream* out_;
  std::ostream* err_;
  std::mt19937_64 stream_;
  std::string dataDir_;
  bool ownDataDir_ = false;
  std::unique_ptr<engine::RecordingUrlOpener> urls_;  // outlives the world, which may reach it
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::InjectionDevice> input_;

  std::vector<std::string> keys_, padButtons_, sticks_;
  std::set<std::string> held_;
  std::vector<std::string> keyUps_;  // released as the next event begins
  struct Finger {
    int id;
    glm::vec2 at;
  };
  std::vector<Finger> fingerUps_;  // lifted as the next event begins
  bool dragging_ = false;
  glm::vec2 dragAt_{0.0f};
  glm::vec2 screenSize_{1280.0f, 720.0f};
  bool focused_ = true;

  ProgressRules rules_;
  std::map<std::string, Screen, std::less<>> screens_;
  std::string screen_;
  int loads_ = -1;
  int64_t event_ = 0;
  int framesLeft_ = 0;
  int64_t frames_ = 0;
  int starts_ = 0;
  int fights_ = 0;
  double lastScaled_ = 0.0;
  double standing_ = 0.0;  // real-clock seconds game time has stood without a pause
  double loading_ = 0.0;   // real-clock seconds a loading panel has been up
  bool done_ = false;
  int status_ = 0;
};

}  // namespace game
