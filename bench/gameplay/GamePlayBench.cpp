// Watch mode through the whole fight scene, headless: the scene loads with a fresh store, the
// computer boxes for both fighters through the intro shots, the waiting time, the round, the
// knock-out and the end screen, until the results are up. Reported as game seconds simulated
// per wall second on one core (the "game_s_per_s" counter), and the scene's load on its own.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/World.h"
#include "game/content/FighterContent.h"
#include "game/scenes/GamePlayScene.h"
#include "game/fightscene/GameuiManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kLimitSeconds = 900.0;

const game::FighterContent& content() {
  static const auto c = std::make_unique<game::FighterContent>(engine::assetsDir());
  return *c;
}

enum Sound { kNoMixer = 0, kUnheard = 1, kMixed = 2 };

// sound: no mixer; a mixer on the null output that mixes nothing, as headless watch mode runs
// it (voices start, move and end all the same); or one that mixes every sample, as tests
// hear the fight.
std::unique_ptr<engine::World> loadScene(uint64_t seed, int sound) {
  auto world = std::make_unique<engine::World>(seed);
  world->log().setStderr(false);
  if (sound != kNoMixer) world->addSystem(std::make_unique<engine::Mixer>(*world)).setMixing(sound == kMixed);
  // Nothing draws here, as in headless watch mode: the fight is the same without poses.
  engine::AnimationSystem::ensure(*world).evaluatePoses = false;
  game::GamePlaySettings watch;
  watch.watch = true;
  watch.arenaSeed = seed;
  game::GamePlayScene::add(*world, content(), watch);
  world->scenes().load(game::GamePlayScene::kName);
  world->tick(kFrame);
  return world;
}

// The first load in a process also makes what every later one shares (the round bell's
// samples): warm that up so the fights are timed alone, as in a run of several.
void warmUp() {
  static const bool done = [] {
    loadScene(0, kNoMixer);
    return true;
  }();
  (void)done;
}

void BM_WatchWholeScene(benchmark::State& state) {
  content();
  warmUp();
  double gameSeconds = 0.0;
  uint64_t seed = 1;
  for (auto _ : state) {
    auto world = loadScene(seed++, static_cast<int>(state.range(0)));
    const auto* ui = world->findObjectOfType<game::GameuiManager>();
    auto over = [ui] {
      return ui->gameWinPanel->activeSelf() || ui->GameFail->activeSelf();
    };
    while (!over() && world->time().scaledTime < kLimitSeconds) world->tick(kFrame);
    gameSeconds += world->time().scaledTime;
  }
  state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s_per_fight"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WatchWholeScene)->ArgName("sound")->Arg(kNoMixer)->Arg(kUnheard)->Arg(kMixed)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LoadScene(benchmark::State& state) {
  content();
  for (auto _ : state) benchmark::DoNotOptimize(loadScene(1, kNoMixer));
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

}  // namespace
