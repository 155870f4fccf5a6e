/*
 * Picks between full and low render quality by timing drawn frames, and keeps the renderer in step
 * with the setting afterwards. As a run starts, startAtRenderQuality hands the forced or stored
 * setting to chooseRenderQuality, which measures only when that names no level; the median frame
 * time then decides. Measuring replaces the game's world, so the run's world has to be made again
 * before play. During the run, followRenderQuality applies a level newly picked.
 */
#include "app/GraphicsQuality.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <streambuf>

#include "app/WindowRunner.h"
#include "engine/core/World.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/render/Gl.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "game/Game.h"

namespace {

constexpr int kWarmUpFrames = 12;
constexpr int kMeasuredFrames = 24;

// Swallows what the measured world writes: it is nobody's fight.
class NullBuffer : public std::streambuf {
 protected:
  // Returning the character reports success; an end-of-file result would put the stream into its
  // bad state.
  int overflow(int c) override { return c; }
};

}  // namespace

engine::RenderQuality qualityForFrameTimes(std::span<const double> frameMs) {
  if (frameMs.empty()) return engine::RenderQuality::Low;
  std::vector<double> sorted(frameMs.begin(), frameMs.end());
  std::sort(sorted.begin(), sorted.end());
  const std::size_t n = sorted.size();
  // An even count takes the mean of the two middle times: 18, 19, 21 and 40 ms give (19 + 21) / 2
  // = 20, which still counts as Full, so one slow frame does not decide.
  const double median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) * 0.5;
  return median <= kFullQualityBudgetMs ? engine::RenderQuality::Full : engine::RenderQuality::Low;
}

engine::RenderQuality chooseRenderQuality(std::string_view stored, const std::function<std::vector<double>()>& measure) {
  if (const auto named = engine::parseRenderQuality(stored)) return *named;
  const std::vector<double> frames = measure ? measure() : std::vector<double>{};
  return qualityForFrameTimes(frames);
}

std::vector<double> measureFullQualityFrames(WindowRunner& runner, game::Game& game, uint64_t seed) {
  NullBuffer nothing;
  std::ostream quiet(&nothing);
  engine::RecordingUrlOpener urls;
  game::GameOptions watch;
  watch.watch = true;
  watch.seed = seed;
  engine::World& world = game.startWindowWorld(watch, urls, quiet, quiet);
  if (auto* ui = world.system<engine::EventSystem>()) ui->setScreenSize(glm::vec2(runner.window().drawableSize()));
  runner.renderer().setQuality(engine::RenderQuality::Full);
  std::vector<double> times;
  double seconds = 0.0;
  for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    world.tick(1.0f / 60.0f);
    seconds += 1.0 / 60.0;
    runner.drawFrame(world, seconds);
    // Waits until GL has carried out the frame's commands; without it the clock could stop while
    // drawing is still queued.
    glFinish();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (frame >= kWarmUpFrames) times.push_back(ms);
  }
  return times;
}

engine::World* startAtRenderQuality(WindowRunner& runner, game::Game& game, std::string_view forced, uint64_t seed,
                                    engine::World* started, const std::function<engine::World*()>& restart,
                                    const std::function<void()>& beforeMeasuring) {
  const bool fromSettings = forced.empty() && game.playsOnSavedSettings();
  const std::string stored =
      !forced.empty() ? std::string(forced) : fromSettings ? game.windowSettings().graphicsQuality : "full";
  bool measured = false;
  const engine::RenderQuality quality = chooseRenderQuality(stored, [&] {
    measured = true;
    if (beforeMeasuring) beforeMeasuring();
    return measureFullQualityFrames(runner, game, seed);
  });
  // Needed after a measurement too, which leaves the renderer at Full even when the answer is Low.
  runner.renderer().setQuality(quality);
  if (!measured) return started;
  engine::World* world = restart();
  // A measurement asked for by a forced "auto" holds for this run alone and is not saved.
  if (world && fromSettings) game.keepGraphicsQuality(engine::renderQualityName(quality));
  return world;
}

void followRenderQuality(WindowRunner& runner, const game::Game& game, std::string_view forced, std::string& applied) {
  const std::string wanted = game.windowSettings().graphicsQuality;
  if (wanted == applied) return;
  applied = wanted;
  if (!forced.empty()) return;
  if (const auto level = engine::parseRenderQuality(wanted)) runner.renderer().setQuality(*level);
}
