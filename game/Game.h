#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
struct InputBindings;
class UrlOpener;
class World;
}  // namespace engine

namespace game {

class Autoplay;
class FighterContent;
class SettingsStore;
struct GamePlayScene;

// What the program asks of the game.
struct GameOptions {
  // The touch control scheme (joystick and on-screen buttons) whatever the settings say.
  bool touch = false;
  bool watch = false;      // the computer boxes both corners of the fight scene alone
  bool autoplay = false;   // the whole game walked by injected input (Autoplay)
  uint64_t seed = 0;
  // Watch and autoplay: how many, 1 or more. A watched fight in the window shows its result
  // for a few seconds and the next one starts, until this many have been boxed.
  int fights = 1;
  // Where progress is kept. "": the user's data folder in the window; a fresh store in memory,
  // saving nothing, in watch mode and autoplay.
  std::string dataDir;
  int firstScene = 0;      // build index the game starts at (sceneIndex); watch ignores it
  // Headless random input: this many events (Monkey), 1 or more; 0 = no monkey.
  int64_t monkeyEvents = 0;
};

// What the player's settings ask of the window. The program reads it after every frame and
// applies what changed since it last looked.
struct WindowSettings {
  bool fullscreen = false;
  int width = 1280;  // screen points, within 320x180 to 7680x4320
  int height = 720;
  bool vsync = true;
  std::string graphicsQuality = "auto";  // "auto", "full" or "low", for the renderer
  bool operator==(const WindowSettings&) const = default;
};

// The game as the program sees it: its content, its scenes and its modes. One per process.
class Game {
 public:
  // Loads the fighter content and the input bindings from assetsDir. Throws std::exception
  // (engine::AssetError for a malformed file) naming the file, the place in it and the reason.
  explicit Game(const std::string& assetsDir);
  // As above, from the game's assets folder ($RINGSIDE_ASSETS, else the installed one).
  Game();
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // From now on the synthesized sounds are read from the user's cache folder
  // (engine::userCacheDir()/sounds) when there, and written there once made; the samples are
  // the same either way. Without this call every sound is synthesized when first asked for.
  void useSoundCache();

  // The build index a scene's name or index names: 0 "consent", 1 "mainMenue", 2 "GamePlay";
  // nullopt for anything else.
  // Why a --data-dir folder cannot hold the saved progress (it is made when missing), or
  // nothing when it can.
  static std::optional<std::string> whyUnusableDataFolder(const std::string& folder);
  static std::optional<int> sceneIndex(std::string_view nameOrIndex);
  // The privacy page the game ships (a path, for the URL opener's policy) and its file:// address.
  const std::string& policyFile() const { return policyFile_; }
  std::string policyAddress() const;

  // Makes the world a window shows, kept by the game until the next call or its end:
  //  - autoplay: the walk's own world (call beforeFrame() before each of its frames; its lines
  //    go to out, a stuck walk's message to err);
  //  - watch: the fight scene alone, both corners boxed by the computer, on the progress the
  //    menu would leave;
  //  - otherwise the whole game from options.firstScene, the privacy page opened through urls
  //    (which must outlive the world), with the player's settings from settings.json in the
  //    data folder (a bad file is kept aside and reported in the log).
  // The world's log also goes to the log file.
  engine::World& startWindowWorld(const GameOptions& options, engine::UrlOpener& urls, std::ostream& out,
                                  std::ostream& err);
  // Before each window frame: whether the window has the focus (a change reaches the scene as
  // the message "OnApplicationFocus", so the fight pauses itself while the player is away),
  // and the autoplay's input for the coming frame.
  void beforeFrame(bool windowFocused);
  // What the shown world holds now, one line of JSON for a web page and its tests:
  //   {"scene":"GamePlay","coins":1100,"level":1,"paused":false,"screen":[1688,780],
  //    "controls":{"Accept":[x0,y0,x1,y1],...},"fight":{"player":150,"opponent":120.5}}
  // "paused": whether game time stands still; "screen": the UI's size in pixels; "controls":
  // the shown controls a pointer can press (buttons, touch buttons, the joystick's area) by
  // object name, as screen rectangles (top left, bottom right; of two with one name the later
  // wins); "fight": both fighters' health, only while a fight scene's director has both
  // fighters. "{}" before startWindowWorld().
  std::string stateJson() const;
  // The exit status of the window's run so far: 1 once the autoplay is stuck, else 0.
  int status() const;
  // What the settings ask of the window now; the defaults before startWindowWorld and in watch
  // and autoplay, which play on default settings.
  WindowSettings windowSettings() const;
  // Whether the settings shown come from the player's settings file (the whole game in the
  // window), rather than the defaults that watch and autoplay play on.
  bool playsOnSavedSettings() const;
  // Keeps the graphics quality the program chose for "auto" ("full" or "low") in the settings
  // file, so later starts use it without measuring again; the player can change it back. Does
  // nothing unless playsOnSavedSettings().
  void keepGraphicsQuality(const std::string& chosen);

  // Headless watch mode: options.fights fights through the fight scene, one JSON line each on
  // out; stops early when a fight's world requests the quit. Returns 0.
  int runWatch(const GameOptions& options, std::ostream& out);
  // Headless autoplay; returns 0, or 1 when stuck (err says where).
  int runAutoplay(const GameOptions& options, std::ostream& out, std::ostream& err);
  // Headless random input over every screen (Monkey): options.monkeyEvents events from the
  // seed, on options.dataDir (else a temporary folder); the summary line goes to out, a fault
  // to err. A frame that does not end within kHangSeconds of wall time ends the process with
  // status 1 and the seed and event on err. Returns 0, or 1 after a fault.
  int runMonkey(const GameOptions& options, std::ostream& out, std::ostream& err);
  static constexpr int kHangSeconds = 60;

 private:
  std::unique_ptr<FighterContent> content_;
  std::unique_ptr<engine::InputBindings> bindings_;
  std::unique_ptr<SettingsStore> settings_;
  std::string policyFile_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<Autoplay> autoplay_;
  engine::World* shown_ = nullptr;  // the world the window shows
  bool focused_ = true;
  // Window watch: the fight scene as last built, and the fights still to box after it.
  GamePlayScene* watched_ = nullptr;
  int watchFightsLeft_ = 0;
  double resultsShownAt_ = -1.0;  // game seconds; -1 while no result is up

  // How long a watched fight's result stays up before the next fight starts.
  static constexpr double kWatchResultsSeconds = 5.0;
  void startNextWatchedFight();
};

}  // namespace game
