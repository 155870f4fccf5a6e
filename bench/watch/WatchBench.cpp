// The fights of `ringside --headless --watch --fights 20 --seed 1`, each in a fresh world at the
// fixed frame time, as fast as they go. The counter game_s_per_wall_s is the figure watch mode
// is judged by (game seconds simulated, intro, slow motion and end screen included, per wall
// second).
#include <benchmark/benchmark.h>

#include "engine/core/AssetPaths.h"
#include "engine/core/World.h"
#include "game/content/FighterContent.h"
#include "game/watch/SceneWatch.h"

namespace {

const game::FighterContent& content() {
  static const game::FighterContent c(engine::assetsDir());
  return c;
}

void BM_Watch20Fights(benchmark::State& state) {
  const game::FighterContent& c = content();
  double gameSeconds = 0.0;
  for (auto _ : state) {
    for (int fight = 1; fight <= 20; ++fight) {
      game::SceneWatch w(c, 1, fight, "");
      benchmark::DoNotOptimize(w.run().winner);
      gameSeconds += w.world().time().scaledTime;
    }
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s_per_run"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Watch20Fights)->Unit(benchmark::kMillisecond)->UseRealTime();

// One fight's frame: what a single world tick of the fight scene with two boxing computer
// fighters costs.
void BM_WatchFrame(benchmark::State& state) {
  game::SceneWatch w(content(), 1, 1, "");
  for (auto _ : state) w.world().tick(game::SceneWatch::kFrameSeconds);
  state.counters["game_s_per_wall_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * game::SceneWatch::kFrameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WatchFrame);

}  // namespace
