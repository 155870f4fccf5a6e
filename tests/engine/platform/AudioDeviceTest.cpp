// The mixer through SDL's audio device: the disk driver writes what the device played to a
// file, so the test can hear silence before a blow and the blow itself.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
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

// SDL's device, counting the frames its audio thread has pulled, so that the test waits for
// sound to be made rather than for time to pass. If the device never pulls, the wait is only
// ended by the test's own time limit: that is the failure.
class CountingSdlOutput : public engine::SdlAudioOutput {
 public:
  bool open(int sampleRate, int channels, Pull pull) override {
    return SdlAudioOutput::open(sampleRate, channels, [this, pull = std::move(pull)](float* out, int frames) {
      pull(out, frames);
      std::lock_guard lock(mutex_);
      pulled_ += std::size_t(frames);
      more_.notify_all();
    });
  }
  std::size_t pulled() const {
    std::lock_guard lock(mutex_);
    return pulled_;
  }
  void waitUntilPulled(std::size_t frames) const {
    std::unique_lock lock(mutex_);
    more_.wait(lock, [&] { return pulled_ >= frames; });
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable more_;
  std::size_t pulled_ = 0;
};

TEST(AudioDeviceTest, DiskDeviceCarriesSilenceThenTheBlow) {
  const fs::path file = fs::temp_directory_path() / ("ringside_audio_" + std::to_string(::getpid()) + ".raw");
  fs::remove(file);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

  engine::World world;
  world.create("Listener").addComponent<engine::AudioListener>();
  auto& mixer = world.addSystem(std::make_unique<engine::Mixer>(world));
  auto device = std::make_unique<CountingSdlOutput>();
  const CountingSdlOutput& counted = *device;
  ASSERT_TRUE(mixer.openOutput(std::move(device))) << mixer.output().lastError();
  EXPECT_EQ(mixer.output().name(), "sdl: disk");
  EXPECT_EQ(mixer.output().sampleRate(), mixer.sampleRate());

  // Every frame pulled before the clip is queued was mixed without it.
  counted.waitUntilPulled(4800);
  world.tick(1.0f / 60.0f);
  const std::size_t before = counted.pulled();

  engine::SoundClip clip = thump();
  ASSERT_NE(mixer.playClipAtPoint(clip, {0.5f, 0.0f, 2.0f}, 1.0f), 0u);
  world.tick(1.0f / 60.0f);
  // The voice starts with the next block; twice the clip's length covers it and a block more.
  counted.waitUntilPulled(before + 2 * clip.samples.size());
  mixer.openOutput(std::make_unique<engine::NullOutput>());  // closes the device: the file is complete

  std::vector<float> all = readFloats(file);
  ASSERT_GE(all.size(), 2 * before);
  EXPECT_EQ(peak(all, 0, 2 * before), 0.0f) << "sound before the blow";
  EXPECT_GT(peak(all, 2 * before, all.size()), 0.05f) << "the blow is not in the device's output";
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
