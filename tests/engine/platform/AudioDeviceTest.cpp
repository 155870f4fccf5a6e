// The mixer through SDL's audio device: the disk driver writes what the device played to a
// file, so the test can hear silence before a blow and the blow itself.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/NullOutput.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/SdlAudioOutput.h"

namespace {

namespace fs = std::filesystem;

std::vector<float> readFloats(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> out(bytes.size() / sizeof(float));
  std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
  return out;
}

float peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
  float p = 0.0f;
  for (std::size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::abs(s[i]));
  return p;
}

// A glove on a pad: a short decaying thump.
engine::SoundClip thump() {
  engine::SoundClip c;
  c.name = "thump";
  c.sampleRate = 48000;
  for (int i = 0; i < 4800; ++i) {
    float t = float(i) / 48000.0f;
    c.samples.push_back(0.8f * std::exp(-t * 40.0f) * std::sin(6.2831853f * 110.0f * t));
  }
  return c;
}

void runFor(engine::World& world, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    world.tick(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
}

TEST(AudioDeviceTest, DiskDeviceCarriesSilenceThenTheBlow) {
  const fs::path file = fs::temp_directory_path() / ("ringside_audio_" + std::to_string(::getpid()) + ".raw");
  fs::remove(file);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

  engine::World world;
  world.create("Listener").addComponent<engine::AudioListener>();
  auto& mixer = world.addSystem(std::make_unique<engine::Mixer>(world));
  ASSERT_TRUE(mixer.openOutput(std::make_unique<engine::SdlAudioOutput>())) << mixer.output().lastError();
  EXPECT_EQ(mixer.output().name(), "sdl: disk");
  EXPECT_EQ(mixer.output().sampleRate(), mixer.sampleRate());

  runFor(world, 0.25);
  const std::size_t before = readFloats(file).size();
  ASSERT_GT(before, 4800u) << "the device pulled nothing";

  engine::SoundClip clip = thump();
  ASSERT_NE(mixer.playClipAtPoint(clip, {0.5f, 0.0f, 2.0f}, 1.0f), 0u);
  runFor(world, 0.4);
  mixer.openOutput(std::make_unique<engine::NullOutput>());  // closes the device: the file is complete

  std::vector<float> all = readFloats(file);
  EXPECT_EQ(peak(all, 0, before), 0.0f) << "sound before the blow";
  EXPECT_GT(peak(all, before, all.size()), 0.05f) << "the blow is not in the device's output";
  fs::remove(file);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(AudioDeviceTest, NoDeviceMeansOneWarningAndSilentPlay) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::World world;
  int warnings = 0;
  world.log().setStderr(false);
  world.log().addListener([&](engine::LogLevel l, std::string_view) { warnings += l == engine::LogLevel::Warning; });
  auto& mixer = world.addSystem(std::make_unique<engine::Mixer>(world));
  EXPECT_FALSE(mixer.openOutput(std::make_unique<engine::SdlAudioOutput>()));
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(mixer.output().name(), "null");
  world.tick(1.0f / 60.0f);  // and the game goes on

  engine::SdlAudioOutput direct;
  EXPECT_FALSE(direct.open(48000, 2, [](float*, int) {}));
  EXPECT_NE(direct.lastError().find("no audio driver"), std::string::npos) << direct.lastError();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
