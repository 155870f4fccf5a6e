#pragma once
#include <functional>
#include <future>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>

namespace engine {
class EventPump;
class Font;
class Renderer;
class UiPainter;
class Window;
class World;
}  // namespace engine

struct WindowRunOptions {
  static constexpr glm::ivec2 kMinSize{320, 180};
  static constexpr glm::ivec2 kMaxSize{7680, 4320};

  glm::ivec2 size{1280, 720};  // window size in screen points, within kMinSize..kMaxSize
  bool fullscreen = false;     // start in desktop full screen
  bool vsync = true;
  // When not empty: run `frames` frames at a fixed 1/60 s each, write the last one to this
  // file as a PNG, and stop (no sound device is opened).
  std::string screenshot;
  // Every frame advances the game exactly 1/60 s, with vsync off and no wait between frames:
  // game time runs as fast as frames are drawn (a screenshot always steps this way).
  bool fixedStep = false;
  // Frames to run, 1 or more; 0: until the window is closed (with a screenshot: 1).
  int frames = 0;
  // Print "ringside: first frame presented at steady clock S s" on the run's error stream once
  // the first frame is presented, and "ringside: first scene frame presented at steady clock
  // S s" once the first frame of a stepped world is (the same moment unless presentStill()
  // came first): S is CLOCK_MONOTONIC in seconds, so a parent process can time exec to either.
  bool reportFirstFrame = false;
  // The caller paces the frames (the browser calls each one at its display's rate): no wait
  // between frames.
  bool paced = false;
  std::string title = "Ringside";
};

// What the next frame runs, as the caller's frame hook decides.
struct NextFrame {
  // The world to tick; nullptr: the one ticked last.
  engine::World* world = nullptr;
  // world is not the one ticked last (a new one may take the old one's address): it is
  // attached first. The one before may already be gone.
  bool newWorld = false;
  std::optional<float> seconds;  // the frame's time step; none: the runner's own clock
};

// "WxH" (decimal, e.g. "1280x720") within WindowRunOptions::kMinSize..kMaxSize; nullopt for
// anything else.
std::optional<glm::ivec2> parseWindowSize(std::string_view text);

// Runs a world in a window: SDL events into its input, real time into World::tick, the scene
// and the UI drawn from its main camera each frame, and its Mixer (when it has one) playing on
// the sound device. Construction opens the window, the GL context and the renderer, checks the
// fonts (baked on another thread while the window opens) and throws engine::PlatformError (no display: the message suggests --headless; OpenGL below
// 3.3: it names what was found) or std::runtime_error (a missing font: it names the path and
// the package). One runner per process, on the main thread.
class WindowRunner {
 public:
  explicit WindowRunner(const WindowRunOptions& options);
  ~WindowRunner();
  WindowRunner(const WindowRunner&) = delete;
  WindowRunner& operator=(const WindowRunner&) = delete;

  // Hooks the world up: the crash listener follows it, the event pump is added (unless it has
  // one; its game controllers start once a first frame of step() is presented), the sound
  // device opens on its Mixer (once a first frame is presented; a
  // failure is the mixer's one warning, and the game plays silent), and its UI gets the window's size. The world must outlive the
  // runner's use of it.
  void attach(engine::World& world);
  // Runs frames until the window closes or the world's quit is requested (the frame in which
  // it was asked runs to its end), the frame count is reached or the screenshot is written;
  // beforeFrame, when given, runs before each tick with the world ticked last and may switch
  // worlds or set the step (NextFrame). Returns the exit status: 0, or 1 when the screenshot
  // cannot be written (err says why). Calls attach() when not done yet.
  int run(engine::World& world, std::ostream& err, const std::function<NextFrame(engine::World&)>& beforeFrame = {});
  // The same run one frame at a time, for a caller whose loop is not its own (the browser's):
  // begin() attaches the world and starts the clocks, each step() runs one frame of the world
  // ticked last (current()) and returns the exit status once the run is over, nothing while it
  // goes on.
  void begin(engine::World& world);
  std::optional<int> step(std::ostream& err, const std::function<NextFrame(engine::World&)>& beforeFrame = {});
  // The world the last step ticked (begin()'s before the first); nullptr before begin().
  engine::World* current() { return current_; }

  engine::Window& window() { return *window_; }
  // The attached world's event pump; nullptr before attach().
  engine::EventPump* pump() const { return pump_; }
  engine::Renderer& renderer() { return *renderer_; }
  // Draws and presents one frame of world as it now is (run() does this after every tick).
  void drawFrame(engine::World& world, double seconds);
  // Ticks world once by no time, draws it and presents it, outside the run: no frame is
  // counted, no screenshot taken, nothing attached (the world need not outlive the call). A
  // loading screen while the run's first world is made. err takes the first frame's report.
  void presentStill(engine::World& world, std::ostream& err);
  // Seconds from the start of construction to the first presented frame; 0 before it.
  double secondsToFirstFrame() const { return firstFrame_; }

 private:
  // After a present: the first frame's report, and the first stepped one's.
  void notePresented(std::ostream& err, bool stepped);
  // attach() without the screen size.
  void connect(engine::World& world);
  // The sound device on world's Mixer.
  void openSound(engine::World& world);

  WindowRunOptions options_;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::unique_ptr<engine::UiPainter> ui_;
  // The UI's fonts, baking while the window opens, until the painter takes them.
  std::future<std::pair<std::unique_ptr<engine::Font>, std::unique_ptr<engine::Font>>> fonts_;
  engine::World* attached_ = nullptr;
  engine::EventPump* pump_ = nullptr;
  // The attached world whose sound device opens after the first present; or nullptr.
  engine::World* soundPending_ = nullptr;
  double startedAt_ = 0.0;
  engine::World* current_ = nullptr;  // the world step() ticks
  int frame_ = 0;       // frames stepped since begin()
  double last_ = 0.0;   // steady clock at the last step, seconds
  double clock_ = 0.0;  // seconds of frame time since begin()
  double firstFrame_ = 0.0;
  double firstStepped_ = 0.0;  // the same for the first frame step() presented
};
