#include "app/WindowRunner.h"

#include <charconv>
#include <future>
#include <chrono>
#include <iomanip>
#include <ostream>
#include <thread>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/World.h"
#include "engine/platform/CrashListener.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/HeapTrimOnLoad.h"
#include "engine/platform/PlatformError.h"
#include "engine/platform/SdlAudioOutput.h"
#include "engine/platform/Window.h"
#include "engine/render/Font.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/EventSystem.h"

namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
// Without vsync a frame waits at least this long, so a menu does not spin a core.
constexpr double kMinFrameSeconds = 1.0 / 240.0;

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::optional<glm::ivec2> parseWindowSize(std::string_view text) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos || x == 0 || x + 1 >= text.size()) return std::nullopt;
  auto number = [](std::string_view s) -> std::optional<int> {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
  };
  auto w = number(text.substr(0, x)), h = number(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  if (*w < WindowRunOptions::kMinSize.x || *h < WindowRunOptions::kMinSize.y || *w > WindowRunOptions::kMaxSize.x ||
      *h > WindowRunOptions::kMaxSize.y)
    return std::nullopt;
  return glm::ivec2(*w, *h);
}

WindowRunner::WindowRunner(const WindowRunOptions& options) : options_(options), startedAt_(now()) {
  engine::WindowOptions w;
  w.title = options.title;
  w.width = options.size.x;
  w.height = options.size.y;
  w.fullscreen = options.fullscreen;
  w.vsync = options.vsync && options.screenshot.empty() && !options.fixedStep;
  // A screenshot is taken at exactly the asked size.
  w.resizable = options.screenshot.empty();
  // A missing font file stops the start, not the first menu.
  engine::Font::requireReadable(engine::Font::kRegularPath);
  engine::Font::requireReadable(engine::Font::kBoldPath);
  // Baking the glyphs needs no GL: it runs while the driver starts, which is mostly waiting.
  auto bake = [] {
    return std::pair(std::make_unique<engine::Font>(engine::Font::kRegularPath),
                     std::make_unique<engine::Font>(engine::Font::kBoldPath));
  };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  fonts_ = std::async(std::launch::deferred, bake);
#else
  fonts_ = std::async(std::launch::async, bake);
#endif
  window_ = std::make_unique<engine::Window>(w);
  renderer_ = std::make_unique<engine::Renderer>();
}

WindowRunner::~WindowRunner() = default;

void WindowRunner::attach(engine::World& world) {
  connect(world);
  if (auto* ui = world.system<engine::EventSystem>()) ui->setScreenSize(glm::vec2(window_->drawableSize()));
}

void WindowRunner::connect(engine::World& world) {
  attached_ = &world;
  engine::CrashListener::instance().startListening(world);
  // The pads' look at the devices waits for the first stepped frame, as the sound device does.
  if (!world.system<engine::EventPump>())
    world.addSystem(std::make_unique<engine::EventPump>(window_.get(), firstStepped_ != 0.0));
  pump_ = world.system<engine::EventPump>();
  // A long run in the window goes from scene to scene in one heap, which the GL driver shares.
  if (!world.system<engine::HeapTrimOnLoad>()) world.addSystem(std::make_unique<engine::HeapTrimOnLoad>());
  soundPending_ = nullptr;
  if (!options_.screenshot.empty() || !world.system<engine::Mixer>()) return;
  // Opening the device is no part of the first picture: it waits for the first present. Until
  // then the mixer's null output takes the first frame's sound, which on the real clock is next
  // to none (the clock starts at begin()), and no first screen has music.
  if (firstFrame_ == 0.0)
    soundPending_ = &world;
  else
    openSound(world);
}

void WindowRunner::openSound(engine::World& world) {
  if (auto* mixer = world.system<engine::Mixer>()) mixer->openOutput(std::make_unique<engine::SdlAudioOutput>());
}

void WindowRunner::drawFrame(engine::World& world, double seconds) {
  const glm::ivec2 pixels = window_->drawableSize();
  renderer_->render(world, pixels, seconds);
  if (auto* ui = world.system<engine::EventSystem>()) {
    std::vector<engine::UiDrawCommand> list = ui->drawList();
    if (!list.empty()) {
      if (!ui_) {
        auto [regular, bold] = fonts_.get();
        ui_ = std::make_unique<engine::UiPainter>(std::move(regular), std::move(bold), &world.log());
      }
      // The painter outlives worlds (a measurement's before the game's): each frame reports
      // to the world it draws.
      ui_->setLog(&world.log());
      ui_->draw(list, pixels);
    }
  }
}

void WindowRunner::notePresented(std::ostream& err, bool stepped) {
  auto report = [&](const char* which, double at) {
    if (options_.reportFirstFrame)
      err << "ringside: " << which << " presented at steady clock " << std::fixed << std::setprecision(6) << at
          << " s\n" << std::defaultfloat << std::flush;
  };
  const double presented = now();
  if (firstFrame_ == 0.0) {
    firstFrame_ = presented - startedAt_;
    report("first frame", presented);
  }
  if (stepped && firstStepped_ == 0.0) {
    firstStepped_ = presented - startedAt_;
    report("first scene frame", presented);
  }
}

void WindowRunner::presentStill(engine::World& world, std::ostream& err) {
  engine::EventSystem::install(world).setScreenSize(glm::vec2(window_->drawableSize()));
  world.tick(0.0f);
  drawFrame(world, 0.0);
  if (ui_) ui_->setLog(nullptr);  // the world's log goes with it
  window_->present();
  notePresented(err, false);
}

int WindowRunner::run(engine::World& first, std::ostream& err, const std::function<NextFrame(engine::World&)>& beforeFrame) {
  begin(first);
  for (;;)
    if (const std::optional<int> status = step(err, beforeFrame)) return *status;
}

void WindowRunner::begin(engine::World& world) {
  if (attached_ != &world) attach(world);
  current_ = &world;
  frame_ = 0;
  last_ = now();
  clock_ = 0.0;
}

std::optional<int> WindowRunner::step(std::ostream& err, const std::function<NextFrame(engine::World&)>& beforeFrame) {
  const bool shot = !options_.screenshot.empty();
  const bool fixed = shot || options_.fixedStep;
  const int frames = shot ? std::max(options_.frames, 1) : options_.frames;
  const int frame = ++frame_;
  if (frames != 0 && frame > frames) return 0;
  double t = now();
  float dt = fixed ? kFixedFrame : float(t - last_);
  last_ = t;
  clock_ += dt;
  if (auto* ui = current_->system<engine::EventSystem>()) ui->setScreenSize(glm::vec2(window_->drawableSize()));
  if (beforeFrame) {
    const NextFrame next = beforeFrame(*current_);
    if (next.world && (next.newWorld || next.world != current_)) {
      current_ = next.world;
      // A frame with its own step is a replay's, which has set the recorded screen size.
      connect(*current_);
      if (auto* ui = current_->system<engine::EventSystem>(); ui && !next.seconds)
        ui->setScreenSize(glm::vec2(window_->drawableSize()));
    }
    if (next.seconds) dt = *next.seconds;
  }
  engine::World& world = *current_;
  auto* pump = world.system<engine::EventPump>();
  world.tick(dt);
  // A quit asked during the frame waits for its end, so the store has written what it changed.
  if (world.quitRequested() || (pump && pump->quitRequested())) return 0;
  // Only the frame asked for needs drawing when the run makes a picture.
  if (!shot || frame == frames) drawFrame(world, clock_);
  // The picture is read before the present (after it the back buffer's contents are undefined)
  // and written after it: the encoding is no part of showing the frame.
  const glm::ivec2 px = window_->drawableSize();
  std::vector<uint8_t> picture;
  // As GL holds the rows: putting them in order waits for the present too.
  if (shot && frame == frames) picture = renderer_->readPixels(px, false);
  window_->present();
  notePresented(err, true);
  if (pump_) pump_->startPads();
  if (soundPending_ && soundPending_ == current_) {
    openSound(*soundPending_);
    soundPending_ = nullptr;
  }
  if (!picture.empty()) {
    engine::Renderer::flipRows(picture, px);
    std::string error;
    const bool written = engine::writePng(options_.screenshot, px.x, px.y, picture, &error);
    std::vector<uint8_t>().swap(picture);
    if (!written) {
      err << "ringside: " << error << "\n";
      return 1;
    }
  }
  if (!window_->vsync() && !fixed && !options_.paced) {
    double spent = now() - t;
    if (spent < kMinFrameSeconds) std::this_thread::sleep_for(std::chrono::duration<double>(kMinFrameSeconds - spent));
  }
  return std::nullopt;
}
