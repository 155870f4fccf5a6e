// The cost of one output block: what the device thread spends per pull, and so how long the
// game thread can wait at most when it must wait for a block (releaseClip, stopAll).
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/World.h"

namespace {

engine::SoundClip tone(int rate, float amplitude) {
  engine::SoundClip c;
  c.name = "tone";
  c.sampleRate = rate;
  c.samples.resize(static_cast<std::size_t>(rate) * 4);
  for (std::size_t i = 0; i < c.samples.size(); ++i)
    c.samples[i] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * 220.0f * float(i) / float(rate));
  return c;
}

// Looping voices of a 44.1 kHz clip (resampled) around the listener; one 512-frame block
// (10.7 ms of sound) per iteration.
void renderBlock(benchmark::State& state, float amplitude) {
  const int voices = static_cast<int>(state.range(0));
  engine::SoundClip clip = tone(44100, amplitude);
  engine::World world;
  world.log().setStderr(false);
  auto& mixer = world.addSystem(std::make_unique<engine::Mixer>(world));
  mixer.setMaxVoices(voices);
  world.create("Ears").addComponent<engine::AudioListener>();
  for (int i = 0; i < voices; ++i) {
    engine::GameObject& o = world.create("Src");
    const float a = float(i) * 0.7f;
    o.transform().setPosition({3.0f * std::cos(a), 0.0f, 3.0f * std::sin(a)});
    auto& s = o.addComponent<engine::AudioSource>();
    s.clip = &clip;
    s.loop = true;
    s.spatialBlend = 1.0f;
    s.play();
  }
  world.tick(1.0f / 60.0f);
  std::vector<float> block(2 * 512);
  for (auto _ : state) {
    mixer.render(block.data(), 512);
    benchmark::DoNotOptimize(block.data());
  }
  if (mixer.activeVoiceCount() != static_cast<std::size_t>(voices)) state.SkipWithError("voices ended");
  state.SetItemsProcessed(state.iterations() * 512 * voices);
}

void BM_RenderQuietVoices(benchmark::State& state) { renderBlock(state, 0.01f); }
void BM_RenderLimitedVoices(benchmark::State& state) { renderBlock(state, 1.0f); }
BENCHMARK(BM_RenderQuietVoices)->Arg(1)->Arg(16)->Arg(64);
BENCHMARK(BM_RenderLimitedVoices)->Arg(16)->Arg(64);

// A whole headless frame with voices following moving sources: the end-of-frame update plus the
// null output's pull of 800 frames.
void BM_FrameUpdate(benchmark::State& state) {
  engine::SoundClip clip = tone(48000, 0.1f);
  engine::World world;
  world.log().setStderr(false);
  world.addSystem(std::make_unique<engine::Mixer>(world));
  world.create("Ears").addComponent<engine::AudioListener>();
  std::vector<engine::GameObject*> objects;
  for (int i = 0; i < state.range(0); ++i) {
    engine::GameObject& o = world.create("Src");
    auto& s = o.addComponent<engine::AudioSource>();
    s.clip = &clip;
    s.loop = true;
    s.spatialBlend = 1.0f;
    s.play();
    objects.push_back(&o);
  }
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.01f;
    for (auto* o : objects) o->transform().setPosition({std::sin(t) * 4.0f, 0.0f, 2.0f});
    world.tick(1.0f / 60.0f);
  }
}
BENCHMARK(BM_FrameUpdate)->Arg(16)->Arg(64);

}  // namespace
