#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
struct InputBindings;
class RecordingUrlOpener;
class UrlOpener;
class World;
}  // namespace engine

namespace game {

class Autoplay;
class FighterContent;
class ReplayPlayer;
class ReplayRecorder;
class SettingsStore;
struct GamePlayScene;
struct PlaySettings;
struct ReplayFile;
struct ReplayHeader;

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
  // Records the run to this file ("" = none; see ReplayFile), written when the run ends. Headless
  // watch mode records its first fight.
  std::string record;
  // The program's build (its --version line), written into recordings for information.
  std::string build;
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
  // Where a window run that keeps progress in a folder keeps the replay of its latest fight.
  static constexpr const char* kLastFightFile = "last-fight.replay";

  // What the window runs next: world (never null) ticked by seconds, or by its own clock when
  // none is given. newWorld: world is not the one of the frame before, though it may have
  // the same address.
  struct WindowFrame {
    engine::World* world = nullptr;
    bool newWorld = false;
    std::optional<float> seconds;
  };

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
  // The world's log also goes to the log file. A run that keeps progress in a folder records
  // each fight in memory from its scene's load and keeps it there (kLastFightFile) when its
  // result shows, one fight at most however long the run; the results' "Watch again" then
  // plays that fight and comes back to the main menu. options.record, when given, records the
  // whole run (in memory, growing with it) and is written by finishWindowRun().
  engine::World& startWindowWorld(const GameOptions& options, engine::UrlOpener& urls, std::ostream& out,
                                  std::ostream& err);
  // The window plays the replay in file instead: the world its header describes, on a copy of
  // its progress in memory, fed its frames (the window's own input reaches nothing), from its
  // show frame on (the frames before run unseen first). At its end the result line goes to out
  // (as runReplay), a mismatch to err, and the world's quit is requested. Throws ReplayError
  // when the file cannot be played (err is not written then).
  engine::World& startWindowReplay(const std::string& file, std::ostream& out, std::ostream& err);
  // A world of its own that shows only the loading screen (LoadingScreen), for the window to
  // present while it makes the first world of a run. The caller owns it.
  static std::unique_ptr<engine::World> loadingWorld();
  // Before each window frame: whether the window has the focus (a change reaches the scene as
  // the message "OnApplicationFocus", so the fight pauses itself while the player is away),
  // and the autoplay's input for the coming frame. Returns the world to tick (it changes when
  // "Watch again" is pressed and when that replay ends; the one before is gone) and, in a
  // replay, the recorded time step.
  WindowFrame beforeFrame(bool windowFocused);
  // After the window's last frame: writes the recording asked for (a failure goes to err).
  // Returns status().
  int finishWindowRun(std::ostream& err);
  // What the shown world holds now, one line of JSON for a web page and its tests:
  //   {"scene":"GamePlay","coins":1100,"level":1,"paused":false,"screen":[1688,780],
  //    "controls":{"Accept":[x0,y0,x1,y1],...},"fight":{"player":150,"opponent":120.5}}
  // "paused": whether game time stands still; "screen": the UI's size in pixels; "controls":
  // the shown controls a pointer can press (buttons, touch buttons, the joystick's area) by
  // object name, as screen rectangles (top left, bottom right; of two with one name the later
  // wins); "fight": both fighters' health, only while a fight scene's director has both
  // fighters. "{}" before startWindowWorld().
  std::string stateJson() const;
  // The exit status of the window's run so far: 1 once the autoplay is stuck, a replay
  // differed or a recording could not be written, else 0.
  int status() const;
  // What the settings ask of the window now; the defaults before startWindowWorld and in watch
  // and autoplay, which play on default settings. While "Watch again" plays, the window stays as
  // the player's settings had it.
  WindowSettings windowSettings() const;
  // Whether the settings shown come from the player's settings file (the whole game in the
  // window), rather than the defaults that watch and autoplay play on.
  bool playsOnSavedSettings() const;
  // Keeps the graphics quality the program chose for "auto" ("full" or "low") in the settings
  // file, so later starts use it without measuring again; the player can change it back. Does
  // nothing unless playsOnSavedSettings().
  void keepGraphicsQuality(const std::string& chosen);

  // Headless watch mode: options.fights fights through the fight scene, one JSON line each on
  // out; stops early when a fight's world requests the quit. With options.record the first
  // fight is recorded there. Returns 0, or 1 when the recording cannot be written (stderr
  // says why).
  int runWatch(const GameOptions& options, std::ostream& out);
  // Headless autoplay, recorded to options.record when given; returns 0, or 1 when stuck or the
  // recording cannot be written (err says where or why).
  int runAutoplay(const GameOptions& options, std::ostream& out, std::ostream& err);
  // Headless replay of file, as fast as it goes, comparing every recorded state check. Writes
  // one JSON line on out: {"replay":file,"frames":played,"checks":matched,"matches":bool,
  // "result":"player"|"opponent"|"both"|"none"}. Returns 0 when every check matched; 1 when
  // one differed (err says at which frame, which value, recorded and replayed) or the file
  // cannot be played (err says why: cut short, malformed, another simulation version).
  int runReplay(const std::string& file, std::ostream& out, std::ostream& err);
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

  // Recording and replaying.
  ReplayRecorder* recorder_ = nullptr;  // owned by the world it records
  std::string recordFile_;              // where recorder_'s run goes at the end; "" = nowhere
  std::unique_ptr<ReplayFile> replay_;
  std::string replayName_;
  std::unique_ptr<engine::RecordingUrlOpener> replayUrls_;  // a replay opens no page
  bool watchingAgain_ = false;   // the replay is the results' "Watch again", not --replay
  bool fastForwarded_ = false;   // the frames before the replay's show frame have run
  bool replayFramePending_ = false;  // a replay frame was handed out and has not been compared
  bool replayReported_ = false;
  bool offersWatchAgain_ = false;  // the world's fight results have the "Watch again" button
  // The window as the player's settings left it, held while "Watch again" plays.
  std::optional<WindowSettings> heldWindow_;
  int status_ = 0;
  // The live window run, for coming back after "Watch again".
  GameOptions live_;
  engine::UrlOpener* urls_ = nullptr;
  std::ostream* out_ = nullptr;
  std::ostream* err_ = nullptr;
  std::unique_ptr<ReplayPlayer> player_;  // last: it lets go of its world's input first

  // How long a watched fight's result stays up before the next fight starts.
  static constexpr double kWatchResultsSeconds = 5.0;
  void startNextWatchedFight();
  // Makes the world options ask for; replaying, from its header, on its progress in memory.
  engine::World& buildWorld(const GameOptions& options, engine::UrlOpener& urls, std::ostream& out, std::ostream& err,
                            const ReplayHeader* replay);
  // The settings that change the fight options asks for: the player's from the settings store
  // in the game, the defaults in watch and autoplay; --touch forces touch controls.
  PlaySettings playFor(const GameOptions& options) const;
  // Puts a replay's recorded settings into the in-memory settings store; returns the defaults
  // their remaps apply to.
  const engine::InputBindings& replaySettings(const ReplayHeader& replay);
  ReplayHeader headerFor(const GameOptions& options, engine::World& world, int fight) const;
  // Loads file into replay_; throws ReplayError.
  void loadReplay(const std::string& file);
  engine::World& startPlayback(std::ostream& out, std::ostream& err);
  // One replayed frame headless: its step, the watch's next fight, the tick, the comparison.
  void playFrame();
  WindowFrame replayFrame();
  WindowFrame startWatchingAgain();
  int reportReplay(std::ostream& out, std::ostream& err);
  void finishRecording(std::ostream& err);
};

}  // namespace game
