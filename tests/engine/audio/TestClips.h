/*
 * Synthetic clips, a loudness measure and a ready-made world let audio tests compare output with
 * values known in advance. A test builds a clip, plays it through the fixture's mixer, advances
 * time with tick, and can measure stereo output per channel.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/NullOutput.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/World.h"

namespace audiotest {

inline engine::SoundClip sine(std::string name, float hz, float seconds, float amplitude = 0.5f,
                              int rate = 48000) {
  engine::SoundClip c;
  c.name = std::move(name);
  c.sampleRate = rate;
  // Rounding keeps a product that lands a hair under a whole number from losing a sample; 0.1
  // seconds at 48000 gives 4800.
  const auto n = static_cast<std::size_t>(std::lround(seconds * static_cast<float>(rate)));
  c.samples.resize(n);
  for (std::size_t i = 0; i < n; ++i)
    c.samples[i] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / static_cast<float>(rate));
  return c;
}

// A steady level: its sounding span in the output is easy to measure to the frame.
inline engine::SoundClip level(std::string name, float value, float seconds, int rate) {
  engine::SoundClip c;
  c.name = std::move(name);
  c.sampleRate = rate;
  c.samples.assign(static_cast<std::size_t>(std::lround(seconds * static_cast<float>(rate))), value);
  return c;
}

// The same seed gives the same samples on each run, so results can be compared between runs.
inline engine::SoundClip noise(std::string name, float seconds, float amplitude, uint32_t seed = 7) {
  engine::SoundClip c;
  c.name = std::move(name);
  c.sampleRate = 48000;
  c.samples.resize(static_cast<std::size_t>(seconds * 48000.0f));
  for (float& s : c.samples) {
    // The multiplication wraps at 32 bits by design. The upper 24 bits, which a float holds
    // exactly, are then mapped to [-1, 1): 0 gives -1 and 8388608 gives 0.
    seed = seed * 1664525u + 1013904223u;
    s = amplitude * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
  }
  return c;
}

struct ChannelRms {
  float left = 0.0f;
  float right = 0.0f;
};

// Takes interleaved left and right samples; an odd one at the end is left out. A steady level of
// -0.5 measures 0.5.
inline ChannelRms channelRms(std::span<const float> stereo) {
  double l = 0.0, r = 0.0;
  const std::size_t frames = stereo.size() / 2;
  for (std::size_t i = 0; i < frames; ++i) {
    l += double(stereo[2 * i]) * stereo[2 * i];
    r += double(stereo[2 * i + 1]) * stereo[2 * i + 1];
  }
  // Without this, an empty span would divide zero by zero and return not-a-number.
  if (frames == 0) return {};
  return {float(std::sqrt(l / double(frames))), float(std::sqrt(r / double(frames)))};
}

// A world with a mixer on its null output and a listener at the origin facing +Z.
// A clip made inside a test outlives every tick that plays it.
class AudioWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  AudioWorld() {
    world.log().setStderr(false);
    // Listening starts before the mixer is added, so warnings from its construction are collected
    // too.
    world.log().addListener([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    mixer = &world.addSystem(std::make_unique<engine::Mixer>(world));
    out = dynamic_cast<engine::NullOutput*>(&mixer->output());
    ears = &world.create("Ears");
    ears->addComponent<engine::AudioListener>();
  }

  void tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.tick(kFrame);
  }
  // Rounds up to whole frames, so at least the time asked for passes: 0.02 seconds takes two
  // ticks.
  void tickSeconds(float seconds) { tick(static_cast<int>(std::ceil(seconds / kFrame))); }

  // Declared before the world and so destroyed after it: the log listener can still append while
  // the world is torn down.
  std::vector<std::string> warnings;
  engine::World world;
  engine::Mixer* mixer = nullptr;
  engine::NullOutput* out = nullptr;
  engine::GameObject* ears = nullptr;
};

}  // namespace audiotest
