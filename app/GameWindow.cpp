#include "app/GameWindow.h"

#include <future>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "app/GraphicsQuality.h"
#include "app/Options.h"
#include "app/WindowRunner.h"
#include "engine/core/World.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/SystemUrlOpener.h"
#include "engine/platform/UrlPolicy.h"
#include "engine/platform/Window.h"
#include "game/Game.h"

namespace {

// The window for the options; nullptr, with err told why, when it cannot open.
std::unique_ptr<WindowRunner> openWindow(const Options& options, std::ostream& err) {
  WindowRunOptions window;
  window.size = options.size;
  window.fullscreen = options.fullscreen;
  window.screenshot = options.screenshot;
  window.reportFirstFrame = options.reportFirstFrame;
  window.fixedStep = options.fixedStep;
  window.frames = options.frames > 0 ? options.frames : (options.screenshot.empty() ? 0 : 1);

  try {
    return std::make_unique<WindowRunner>(window);
  } catch (const std::exception& e) {  // no display, an old OpenGL, a missing font
    err << "ringside: " << e.what() << "\n";
    return nullptr;
  }
}

// The browser that opens the game's privacy page, and no other file.
std::unique_ptr<engine::SystemUrlOpener> browserFor(const game::Game& game) {
  engine::UrlPolicy policy;
  policy.allowFile(game.policyFile());
  return std::make_unique<engine::SystemUrlOpener>(policy);
}

// Whether the run's first world can be made before the window shows anything: the fight of a
// watch run, which nothing the window does changes. A recording counts frames from the first
// tick of its scene, so it builds its scene there.
bool firstWorldMadeAhead(const Options& options) {
  return options.watch && options.replay.empty() && options.record.empty();
}

// The watched fight's world as the first frame would find it, built and started; its last
// steps are the first frame's own, done ahead, so the fight is the one it would be.
engine::World& makeFirstWorld(const Options& options, game::Game& game, uint64_t seed, engine::UrlOpener& browser,
                              std::ostream& out, std::ostream& err) {
  engine::World& world = game.startWindowWorld(options.gameOptions(seed), browser, out, err);
  world.completePendingLoad();
  return world;
}

// ahead, when given and valid, is the run's first world that another thread is making with
// makeFirstWorld through browser (nullptr from it: none is made ahead); nothing here touches
// the game before it has been taken.
int runInWindow(WindowRunner& shownIn, const Options& options, game::Game& game, uint64_t seed, std::ostream& out,
                std::ostream& err, engine::SystemUrlOpener& browser, std::future<engine::World*>* ahead) {
  WindowRunner* runner = &shownIn;
  // The replay's world or the game's; nullptr, with err told why, for a replay that cannot be
  // played (cut short, malformed, another simulation version) or a world that could not be made.
  auto start = [&]() -> engine::World* {
    if (ahead && ahead->valid()) {
      try {
        if (engine::World* made = ahead->get()) return made;
      } catch (const std::exception& e) {
        err << "ringside: cannot start: " << e.what() << "\n";
        return nullptr;
      }
    }
    if (options.replay.empty()) return &game.startWindowWorld(options.gameOptions(seed), browser, out, err);
    try {
      return &game.startWindowReplay(options.replay, out, err);
    } catch (const std::exception& e) {
      err << "ringside: " << e.what() << "\n";
      return nullptr;
    }
  };
  // --quality wins; a picture draws at full quality unless told.
  const std::string forcedQuality =
      !options.quality.empty() ? options.quality : options.screenshot.empty() ? "" : "full";
  // Straight into a fight, the window would stay empty while the fight is built and its first
  // frame drawn (the driver compiles most of its code then), and on a first run while the
  // quality is measured on a fight: the loading screen shows first.
  auto showLoading = [&] { runner->presentStill(*game::Game::loadingWorld(), err); };
  if (options.watch && options.replay.empty()) showLoading();
  engine::World* world = start();
  if (!world) return 1;
  world = startAtRenderQuality(*runner, game, forcedQuality, seed, world, start, showLoading);
  if (!world) return 1;
  std::string appliedQuality = game.windowSettings().graphicsQuality;

  // The settings' window: a picture keeps the size asked for and a fixed-step run keeps vsync
  // off; --size and --fullscreen hold at the start, and any later change the player makes
  // applies.
  const bool picture = !options.screenshot.empty();
  const bool keepSync = picture || options.fixedStep;
  engine::Window& shown = runner->window();
  auto apply = [&](const game::WindowSettings& want, const game::WindowSettings* had) {
    if (picture) return;
    if (!had || want.fullscreen != had->fullscreen) shown.setFullscreen(want.fullscreen);
    if (!had || want.width != had->width || want.height != had->height) shown.setSize({want.width, want.height});
    if (!keepSync && (!had || want.vsync != had->vsync)) shown.setVsync(want.vsync);
  };
  game::WindowSettings applied = game.windowSettings();
  if (!options.fullscreen && !options.sizeGiven)
    apply(applied, nullptr);
  else if (!keepSync)
    shown.setVsync(applied.vsync);

  const int status = runner->run(*world, err, [&](engine::World&) {
    auto* pump = runner->pump();
    const game::Game::WindowFrame next = game.beforeFrame(!pump || pump->hasFocus());
    const game::WindowSettings want = game.windowSettings();
    if (!(want == applied)) {
      apply(want, &applied);
      applied = want;
    }
    followRenderQuality(*runner, game, forcedQuality, appliedQuality);
    return NextFrame{next.world, next.newWorld, next.seconds};
  });
  const int finished = game.finishWindowRun(err);
  return status != 0 ? status : finished;
}

}  // namespace

int runGameInWindow(const Options& options, game::Game& game, uint64_t seed, std::ostream& out, std::ostream& err) {
  const std::unique_ptr<WindowRunner> runner = openWindow(options, err);
  if (!runner) return 1;
  const std::unique_ptr<engine::SystemUrlOpener> browser = browserFor(game);
  return runInWindow(*runner, options, game, seed, out, err, *browser, nullptr);
}

int runGameInWindow(const Options& options, const std::function<std::unique_ptr<game::Game>()>& makeGame, uint64_t seed,
                    std::ostream& out, std::ostream& err) {
  // Declared first, so that the game and its first world outlive the window that shows them.
  std::unique_ptr<game::Game> game;
  std::unique_ptr<engine::SystemUrlOpener> browser;
  std::future<engine::World*> ahead;  // waits, when it goes, for the thread that makes the world
  std::string whyNot;
  auto make = [&]() -> std::unique_ptr<game::Game> {
    try {
      return makeGame();
    } catch (const std::exception& e) {
      whyNot = e.what();
      return nullptr;
    }
  };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  game = make();
  const std::unique_ptr<WindowRunner> runner = game ? openWindow(options, err) : nullptr;
#else
  // The game's content loads on another thread while the driver starts on this one: neither
  // waits for the other, and the first frame comes the sooner. The same thread then goes on to
  // build a watched fight, which the fight's first frame would otherwise wait for, while this
  // one shows the loading screen.
  std::promise<std::unique_ptr<game::Game>> made;
  std::future<std::unique_ptr<game::Game>> coming = made.get_future();
  ahead = std::async(std::launch::async, [&]() -> engine::World* {
    std::unique_ptr<game::Game> content = make();
    game::Game* g = content.get();
    if (g) browser = browserFor(*g);
    const bool buildsFight = g && firstWorldMadeAhead(options);
    made.set_value(std::move(content));
    return buildsFight ? &makeFirstWorld(options, *g, seed, *browser, out, err) : nullptr;
  });
  const std::unique_ptr<WindowRunner> runner = openWindow(options, err);
  game = coming.get();
#endif
  if (!game) {
    err << "ringside: cannot start: " << whyNot << "\n";
    return 1;
  }
  if (!runner) return 1;
  if (!browser) browser = browserFor(*game);
  return runInWindow(*runner, options, *game, seed, out, err, *browser, &ahead);
}
