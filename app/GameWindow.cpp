#include "app/GameWindow.h"

#include <memory>
#include <ostream>
#include <stdexcept>

#include "app/GraphicsQuality.h"
#include "app/Options.h"
#include "app/WindowRunner.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/SystemUrlOpener.h"
#include "engine/platform/UrlPolicy.h"
#include "engine/platform/Window.h"
#include "game/Game.h"

int runGameInWindow(const Options& options, game::Game& game, uint64_t seed, std::ostream& out, std::ostream& err) {
  WindowRunOptions window;
  window.size = options.size;
  window.fullscreen = options.fullscreen;
  window.screenshot = options.screenshot;
  window.reportFirstFrame = options.reportFirstFrame;
  window.fixedStep = options.fixedStep;
  window.frames = options.frames > 0 ? options.frames : (options.screenshot.empty() ? 0 : 1);

  std::unique_ptr<WindowRunner> runner;
  try {
    runner = std::make_unique<WindowRunner>(window);
  } catch (const std::exception& e) {  // no display, an old OpenGL, a missing font
    err << "ringside: " << e.what() << "\n";
    return 1;
  }
  engine::UrlPolicy policy;
  policy.allowFile(game.policyFile());
  engine::SystemUrlOpener browser(policy);
  // The replay's world or the game's; nullptr, with err told why, for a replay that cannot be
  // played (cut short, malformed, another simulation version).
  auto start = [&]() -> engine::World* {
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
  engine::World* world = start();
  if (!world) return 1;
  world = startAtRenderQuality(*runner, game, forcedQuality, seed, world, start);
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
