/*
 * Checks what leaves the mixer: the samples, their number and their level, for the null output, an
 * output that fails to open and one that pulls from its own thread. Most tests start voices, tick
 * the world and then read the null output's last block or its recording, in which left and right
 * samples alternate. Others check which voices the mixer accepts, drops or refuses. The last test
 * runs one script in two worlds, one mixing and one not, and compares them frame by frame.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <thread>

#include "TestClips.h"
#include "engine/audio/AudioSource.h"

namespace {

using audiotest::AudioWorld;

class Output : public AudioWorld {};

TEST_F(Output, NullOutputIsSilentBeforeASoundAndCarriesItAfter) {
  engine::SoundClip bell = audiotest::sine("bell", 600.0f, 0.3f, 0.5f);
  for (int i = 0; i < 5; ++i) {
    tick();
    EXPECT_EQ(mixer->lastLevels().rms, 0.0f);
    // A tick of 1/60 s at 48000 Hz is 800 frames, each of two samples, and the block is full size
    // even when nothing plays.
    EXPECT_EQ(out->lastPulled().size(), 2u * 800u);
  }
  mixer->playClipAtPoint(bell, {0, 0, 1}, 1.0f);
  tick();
  EXPECT_GT(mixer->lastLevels().rms, 0.1f);
  EXPECT_EQ(mixer->lastLevels().frames, 800);
  tickSeconds(0.3f);
  EXPECT_EQ(mixer->activeVoiceCount(), 0u);
  tick();
  EXPECT_EQ(mixer->lastLevels().rms, 0.0f);
}

TEST_F(Output, NullOutputPullsTheRealTimeOfEachFrameNotTheGameTime) {
  world.time().timeScale = 0.25f;  // slow motion does not slow the sound
  const float frames[] = {1.0f / 60, 1.0f / 30, 0.001f, 0.0f, 1.0f / 144};
  double seconds = 0.0;
  for (float f : frames) {
    world.tick(f);
    seconds += f;
  }
  // The five frames come to 800 + 1600 + 48 + 0 + 333.33 = 2781.33, so 2781 are pulled in all;
  // scaled game time would give about 695. The fraction left by a tick has to be carried on, not
  // dropped, and the small term absorbs rounding just below a whole number.
  EXPECT_EQ(out->framesPulled(), static_cast<uint64_t>(std::floor(seconds * 48000.0 + 1e-6)));
}

TEST_F(Output, ManyLoudVoicesNeverPassTheCeiling) {
  engine::SoundClip loud = audiotest::sine("loud", 100.0f, 0.5f, 1.0f);
  engine::SoundClip hiss = audiotest::noise("hiss", 0.5f, 1.0f);
  // The recording keeps all blocks, so the peak is taken over the whole 0.6 s and not only over
  // the last tick.
  out->setRecording(true);
  for (int i = 0; i < 40; ++i) mixer->playClipAtPoint(i % 2 ? loud : hiss, {0, 0, 0}, 1.0f);
  tickSeconds(0.6f);
  const auto& s = out->recorded();
  ASSERT_FALSE(s.empty());
  const float peak = std::transform_reduce(s.begin(), s.end(), 0.0f, [](float a, float b) { return std::max(a, b); },
                                           [](float x) { return std::fabs(x); });
  EXPECT_LE(peak, 0.8913f);   // -1 dBFS
  EXPECT_GT(peak, 0.85f);     // limited, not muted
  EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return std::isfinite(x); }));
}

TEST_F(Output, ClipsOfOtherRatesAndPitchesKeepTheirLengthInSeconds) {
  const struct {
    int rate;
    float pitch;
    float seconds;  // expected sounding time
  } cases[] = {
      {22050, 1.0f, 0.5f}, {44100, 1.0f, 0.5f}, {48000, 1.0f, 0.5f}, {96000, 1.0f, 0.5f},
      {22050, 2.0f, 0.25f}, {48000, 0.5f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz at pitch " + std::to_string(c.pitch));
    // A constant level has no zero crossings, so the frames above the threshold can be counted as
    // the sounding time: 0.5 s at pitch 2 lasts 0.25 s, which is 12000 frames.
    engine::SoundClip clip = audiotest::level("level", 0.25f, 0.5f, c.rate);
    auto& src = world.create("Speaker").addComponent<engine::AudioSource>();
    src.clip = &clip;
    src.pitch = c.pitch;
    // Switching recording off and on starts it afresh, so the count below covers this case alone.
    out->setRecording(false);
    out->setRecording(true);
    src.play();
    tickSeconds(c.seconds + 0.1f);
    EXPECT_FALSE(src.isPlaying());
    const auto& s = out->recorded();
    std::size_t sounding = 0;
    // Steps over whole frames and looks at the left sample only.
    for (std::size_t i = 0; i < s.size(); i += 2) sounding += std::fabs(s[i]) > 1e-6f;
    EXPECT_NEAR(static_cast<double>(sounding), c.seconds * 48000.0, 2.0);
    world.destroy(src.gameObject());
  }
}

TEST_F(Output, OutputRateIsTheMixRate) {
  engine::World w;
  auto& m = w.addSystem(std::make_unique<engine::Mixer>(w, 22050));
  engine::SoundClip clip = audiotest::level("level", 0.5f, 0.2f, 48000);
  m.playClipAtPoint(clip, {0, 0, 0}, 1.0f);
  // The cast to a reference throws if a new mixer's output is not the null one, which ends the
  // test here instead of reading a wrong object.
  auto& o = dynamic_cast<engine::NullOutput&>(m.output());
  o.setRecording(true);
  for (int i = 0; i < 30; ++i) w.tick(1.0f / 60);
  // Thirty ticks are half a second, so 11025 frames. One tick is 367.5 frames at this rate, so the
  // blocks cannot all be equally long and the halves must still add up.
  EXPECT_EQ(o.framesPulled(), 22050u / 2);
  std::size_t sounding = 0;
  for (std::size_t i = 0; i < o.recorded().size(); i += 2) sounding += o.recorded()[i] != 0.0f;
  EXPECT_NEAR(static_cast<double>(sounding), 0.2 * 22050, 2.0);
  EXPECT_THROW(engine::Mixer(w, 0), std::invalid_argument);
}

TEST_F(Output, StereoClipsKeepTheirChannelsAtAnyRate) {
  for (int rate : {22050, 44100, 48000}) {
    SCOPED_TRACE(rate);
    engine::SoundClip left = audiotest::sine("left only", 300.0f, 0.5f, 0.4f, rate);
    left.channels = 2;
    // The mono samples are moved out before the buffer is refilled with zeros at twice the length;
    // sample i then goes to 2 * i, and the right channel at 2 * i + 1 stays silent.
    std::vector<float> mono = std::move(left.samples);
    left.samples.assign(2 * mono.size(), 0.0f);
    for (std::size_t i = 0; i < mono.size(); ++i) left.samples[2 * i] = mono[i];

    mixer->stopAll();
    // Lets the voice of the previous rate leave the output before the next one is measured.
    tick(2);
    mixer->playClipAtPoint(left, {0, 0, 0}, 1.0f);  // at the listener: centred, full distance gain
    tick(3);
    const auto rms = audiotest::channelRms(out->lastPulled());
    // Amplitude 0.4 has an RMS of 0.283, and the centre gain of 0.7071 brings it to 0.2.
    EXPECT_NEAR(rms.left, 0.4f / std::sqrt(2.0f) * 0.70710678f, 0.01f);
    EXPECT_EQ(rms.right, 0.0f);
    // The clip is destroyed at the end of this pass while its voice is only three ticks into half
    // a second, so the mixer has to let go of it first.
    mixer->releaseClip(left);
  }
}

// Held as 16-bit, a clip sounds as its float samples do, to within the 16-bit step, in mono
// and stereo, at its own rate and resampled, through the steady runs and the ramps alike.
TEST_F(Output, A16BitClipSoundsAsItsFloatSamplesDo) {
  for (int channels : {1, 2})
    for (int rate : {48000, 22050}) {
      SCOPED_TRACE(std::to_string(channels) + " channels at " + std::to_string(rate));
      engine::SoundClip made = audiotest::sine("made", 330.0f, 0.25f, 0.8f, rate);
      made.channels = channels;
      // Drops an odd last sample, since a stereo clip must hold whole frames. The mono sine is
      // simply read as alternating left and right samples.
      if (channels == 2) made.samples.resize(made.samples.size() / 2 * 2);
      engine::SoundClip sixteen = made;
      // With the float samples cleared and pcm16 filled, the copy counts as a 16-bit clip of the
      // same rate, channels and length.
      sixteen.samples.clear();
      for (float v : made.samples) sixteen.pcm16.push_back(engine::SoundClip::toPcm16(v));
      ASSERT_TRUE(sixteen.sixteenBit() && sixteen.problem().empty());
      ASSERT_EQ(sixteen.frames(), made.frames());
      std::vector<float> heard[2];
      for (int k = 0; k < 2; ++k) {
        out->setRecording(false);
        out->setRecording(true);
        mixer->playClipAtPoint(k == 0 ? made : sixteen, {0, 0, 0}, 1.0f);
        tickSeconds(0.35f);
        heard[k] = out->recorded();
      }
      ASSERT_EQ(heard[0].size(), heard[1].size());
      float most = 0.0f, apart = 0.0f;
      for (std::size_t i = 0; i < heard[0].size(); ++i) {
        most = std::max(most, std::fabs(heard[0][i]));
        apart = std::max(apart, std::fabs(heard[0][i] - heard[1][i]));
      }
      // Two silent recordings would also agree, so the sound must be shown to be there.
      EXPECT_GT(most, 0.2f);
      EXPECT_LE(apart, 1.0f / 32767.0f);
      mixer->releaseClip(made);
      mixer->releaseClip(sixteen);
    }
}

// An output that cannot be opened, as a machine without a sound device gives.
class UnopenableOutput : public engine::AudioOutput {
 public:
  // Refuses every request; the name and the error text below are what the mixer's warning has to
  // repeat.
  bool open(int, int, Pull) override { return false; }
  void close() override {}
  bool isOpen() const override { return false; }
  std::string_view name() const override { return "device"; }
  std::string lastError() const override { return "no sound card"; }
  int sampleRate() const override { return 0; }
};

TEST_F(Output, AnOutputThatCannotOpenFallsBackToSilenceWithOneWarning) {
  engine::SoundClip blip = audiotest::sine("blip", 500.0f, 0.05f);
  EXPECT_FALSE(mixer->openOutput(std::make_unique<UnopenableOutput>()));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"device\""), std::string::npos);
  EXPECT_NE(warnings[0].find("no sound card"), std::string::npos);
  EXPECT_EQ(mixer->output().name(), "null");
  EXPECT_TRUE(mixer->output().isOpen());

  const uint64_t id = mixer->playClipAtPoint(blip, {0, 0, 0}, 1.0f);
  tick();
  EXPECT_TRUE(mixer->isActive(id));
  // The clip lasts 0.05 s, which is 3 ticks: after the first its voice is still active, after the
  // fourth it has ended.
  tick(3);
  EXPECT_FALSE(mixer->isActive(id)) << "voices still advance and end";
  EXPECT_EQ(warnings.size(), 1u);
}

// A device-like output: pulls blocks from its own thread until closed.
class ThreadOutput : public engine::AudioOutput {
 public:
  // Destroying a std::thread that is still joinable ends the program, so the thread is joined here
  // first.
  ~ThreadOutput() override { close(); }
  bool open(int rate, int, Pull pull) override {
    // Joins a thread from an earlier open, because assigning to a joinable std::thread would also
    // end the program.
    close();
    rate_ = rate;
    // Set before the thread starts; otherwise its loop could see false and finish without a single
    // pull.
    running_ = true;
    thread_ = std::thread([this, pull = std::move(pull)] {
      float block[2 * 256];
      while (running_) {
        pull(block, 256);
        // The load and the store are two separate steps, which loses nothing because only the
        // output thread writes this value.
        for (float x : block) worst_ = std::max(worst_.load(), std::fabs(x));
        blocks_.fetch_add(1);
        std::this_thread::yield();
      }
    });
    return true;
  }
  void close() override {
    // Clears the flag and then waits, so once close returns no pull is running and none will
    // follow. It must be called from another thread than the output's own, which cannot join
    // itself.
    running_ = false;
    if (thread_.joinable()) thread_.join();
  }
  bool isOpen() const override { return thread_.joinable(); }
  std::string_view name() const override { return "thread"; }
  std::string lastError() const override { return {}; }
  int sampleRate() const override { return rate_; }

  std::atomic<int> blocks_{0};
  std::atomic<float> worst_{0.0f};

 private:
  int rate_ = 0;
  std::atomic<bool> running_{false};
  std::thread thread_;
};

TEST_F(Output, AnOutputThreadPullsWhileTheGameStartsAndEndsVoices) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "no threads on the web";
#endif
  engine::SoundClip a = audiotest::sine("a", 300.0f, 0.01f, 1.0f);
  engine::SoundClip b = audiotest::noise("b", 0.02f, 1.0f);
  auto device = std::make_unique<ThreadOutput>();
  // The mixer takes over ownership, so a plain pointer is kept to read the counters; it is valid
  // as long as the mixer holds this output.
  ThreadOutput* d = device.get();
  ASSERT_TRUE(mixer->openOutput(std::move(device)));
  auto& src = world.create("Busy").addComponent<engine::AudioSource>();
  src.clip = &b;
  src.loop = true;
  for (int i = 0; i < 300; ++i) {
    mixer->playClipAtPoint(i % 3 ? a : b, {float(i % 7) - 3.0f, 0, 1}, 1.0f);
    if (i % 5 == 0) src.play();
    if (i % 11 == 0) src.pause();
    if (i % 13 == 0) src.unPause();
    // Releases the clip while voices of it may be sounding on the output thread; later passes play
    // the same clip again.
    if (i % 50 == 0) mixer->releaseClip(a);
    // Each frame waits for the output thread's next block, so the two always interleave.
    const int seen = d->blocks_.load();
    tick();
    while (d->blocks_.load() == seen) std::this_thread::yield();
  }
  // Both clips are locals, while the output thread goes on pulling after this function returns.
  // Releasing them ends their voices, the looping one included, so the count below is 0 without
  // another tick.
  mixer->releaseClip(a);
  mixer->releaseClip(b);
  EXPECT_GT(d->blocks_.load(), 0);
  EXPECT_LE(d->worst_.load(), 1.0f);
  EXPECT_EQ(mixer->activeVoiceCount(), 0u);
}

TEST_F(Output, UnplayableClipsAreNamedWithTheReasonOnce) {
  // Builds a clip whose name is made from its values, such as bad48000_2_101, so the cases can be
  // told apart in the warnings. In that one, 101 samples do not divide into frames of two.
  auto clip = [](int rate, int channels, std::size_t samples) {
    engine::SoundClip c;
    c.name = "bad" + std::to_string(rate) + "_" + std::to_string(channels) + "_" + std::to_string(samples);
    c.sampleRate = rate;
    c.channels = channels;
    c.samples.assign(samples, 0.1f);
    return c;
  };
  const struct {
    engine::SoundClip c;
    const char* reason;
  } cases[] = {
      {clip(0, 1, 100), "sample rate 0"},
      {clip(-5, 1, 100), "sample rate -5"},
      {clip(48000, 3, 99), "3 channels"},
      {clip(48000, 1, 0), "no samples"},
      {clip(48000, 2, 101), "101 samples"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.c.name);
    warnings.clear();
    // An id of 0 means that no voice was started. The second attempt must fail in the same way
    // without adding a warning.
    EXPECT_EQ(mixer->playClipAtPoint(c.c, {0, 0, 0}, 1.0f), 0u);
    EXPECT_EQ(mixer->playClipAtPoint(c.c, {0, 0, 0}, 1.0f), 0u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"" + c.c.name + "\""), std::string::npos);
    EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
  }
  EXPECT_EQ(mixer->history().size(), 0u);
}

TEST_F(Output, AFullMixerMakesRoomFromTheOldestOneShotNeverFromALoop) {
  engine::SoundClip tone = audiotest::sine("tone", 400.0f, 1.0f);
  mixer->setMaxVoices(3);
  auto& music = world.create("Music").addComponent<engine::AudioSource>();
  music.clip = &tone;
  music.loop = true;
  music.play();
  // The loop and the first two one-shots fill the three places, so the third one-shot takes the
  // place of the first, not that of the older loop.
  const uint64_t first = mixer->playClipAtPoint(tone, {0, 0, 0}, 1.0f);
  const uint64_t second = mixer->playClipAtPoint(tone, {0, 0, 0}, 1.0f);
  const uint64_t third = mixer->playClipAtPoint(tone, {0, 0, 0}, 1.0f);
  EXPECT_FALSE(mixer->isActive(first));
  EXPECT_TRUE(mixer->isActive(second) && mixer->isActive(third) && music.isPlaying());

  mixer->setMaxVoices(1);
  mixer->stopAll();
  music.play();
  // The loop holds the only place and is not given up, so both one-shots are refused with 0 and a
  // single warning covers them.
  EXPECT_EQ(mixer->playClipAtPoint(tone, {0, 0, 0}, 1.0f), 0u);
  EXPECT_EQ(mixer->playClipAtPoint(tone, {0, 0, 0}, 1.0f), 0u);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(Output, BusAndMasterVolumesScaleWhatIsHeard) {
  engine::SoundClip tone = audiotest::sine("tone", 480.0f, 1.0f, 0.4f);
  auto& music = world.create("Music").addComponent<engine::AudioSource>();
  music.clip = &tone;
  music.bus = engine::AudioBus::Music;
  music.play();
  tick(2);
  const float full = mixer->lastLevels().rms;
  const struct {
    // The factor is the clamped master times the clamped music bus: 0.5 and 0.5 give 0.25, and a
    // master of 2 counts as 1. The Sfx volume must not touch this source, even at 0.
    float master, musicBus, sfxBus, factor;
  } cases[] = {
      {1.0f, 1.0f, 0.0f, 1.0f}, {0.5f, 1.0f, 1.0f, 0.5f}, {1.0f, 0.25f, 1.0f, 0.25f},
      {0.5f, 0.5f, 1.0f, 0.25f}, {2.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 1.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.master) + " " + std::to_string(c.musicBus));
    mixer->setMasterVolume(c.master);
    mixer->setBusVolume(engine::AudioBus::Music, c.musicBus);
    mixer->setBusVolume(engine::AudioBus::Sfx, c.sfxBus);
    // Two ticks, so the measured block lies wholly at the new volume even if the first one still
    // moves there from the old.
    tick(2);
    EXPECT_NEAR(mixer->lastLevels().rms, full * c.factor, full * 0.01f + 1e-6f);
  }
}

// One side of the comparison below: a world whose mixer either mixes or only passes over.
struct Side {
  explicit Side(bool mixing) {
    world.log().setStderr(false);
    mixer = &world.addSystem(std::make_unique<engine::Mixer>(world));
    mixer->setMixing(mixing);
    out = dynamic_cast<engine::NullOutput*>(&mixer->output());
    world.create("Ears").addComponent<engine::AudioListener>();
    // The source keeps the address of the clip, so the clips passed in have to be members that
    // live as long as the world.
    auto speaker = [this](const char* name, const engine::SoundClip& clip, float pitch, bool loop) {
      auto& s = world.create(name).addComponent<engine::AudioSource>();
      s.clip = &clip;
      s.pitch = pitch;
      s.loop = loop;
      s.spatialBlend = 1.0f;
      return &s;
    };
    walker = speaker("Walker", voice, 0.917f, false);
    looper = speaker("Looper", loopClip, 1.37f, true);
    singer = speaker("Singer", hum, 1.0f, false);
  }
  // The same script on both sides: a sound at a point, a moving speaker (its gains ramp every
  // frame), a loop paused, resumed and stopped (fading out), a stereo clip, a restart, and a
  // still speaker whose pitch drops halfway through its clip.
  void frame(int f) {
    if (f == 0) {
      mixer->playClipAtPoint(bell, {2, 0, 1}, 0.8f);
      walker->play();
      looper->play();
      singer->play();
    }
    // By now 0.5 s of the 1.5 s clip has played; the remaining 1 s takes 1.25 s at pitch 0.8, so
    // the voice ends near frame 105, inside the 150 frames compared.
    if (f == 30) singer->pitch = 0.8f;
    if (f > 5) walker->transform().setPosition({std::sin(0.2f * f) * 4.0f, 0.0f, 1.0f + 0.05f * f});
    if (f == 20) looper->pause();
    if (f == 33) looper->unPause();
    if (f == 47) mixer->playClipAtPoint(wide, {-1, 0, 0}, 1.0f);
    if (f == 70) looper->stop();
    // At pitch 0.917 the 0.7 s clip lasts about 46 frames, so this starts a voice that had already
    // ended.
    if (f == 90) walker->play();
    world.tick(1.0f / 60.0f);
  }

  // The clips are declared before the world. Members are destroyed in reverse order, so the world
  // and its mixer go first and never hold a clip that is gone.
  engine::SoundClip bell = audiotest::sine("bell", 600.0f, 0.4f, 0.5f, 48000);
  engine::SoundClip voice = audiotest::sine("voice", 220.0f, 0.7f, 0.5f, 44100);
  engine::SoundClip loopClip = audiotest::sine("loop", 330.0f, 0.53f, 0.5f, 22050);
  engine::SoundClip hum = audiotest::sine("hum", 440.0f, 1.5f, 0.5f, 48000);
  // Reading the mono noise as two channels halves its length, from 0.25 s to 0.125 s.
  engine::SoundClip wide = [] {
    engine::SoundClip c = audiotest::noise("wide", 0.25f, 0.3f);
    c.channels = 2;
    c.samples.resize(c.samples.size() / 2 * 2);
    return c;
  }();
  engine::World world;
  engine::Mixer* mixer = nullptr;
  engine::NullOutput* out = nullptr;
  engine::AudioSource* walker = nullptr;
  engine::AudioSource* looper = nullptr;
  engine::AudioSource* singer = nullptr;
};

TEST(UnmixedOutput, VoicesStartMoveAndEndOnTheFramesTheyDoWhenMixed) {
  Side mixed(true);
  Side unheard(false);
  float loudest = 0.0f;
  for (int f = 0; f < 150; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    mixed.frame(f);
    unheard.frame(f);
    const auto a = mixed.mixer->activeVoices();
    const auto b = unheard.mixer->activeVoices();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].voiceId, b[i].voiceId);
      // The gains are compared exactly: without mixing they must be worked out the same way, not
      // merely closely.
      EXPECT_EQ(a[i].left, b[i].left);
      EXPECT_EQ(a[i].right, b[i].right);
      EXPECT_EQ(a[i].paused, b[i].paused);
    }
    EXPECT_EQ(mixed.walker->isPlaying(), unheard.walker->isPlaying());
    EXPECT_EQ(mixed.looper->isPlaying(), unheard.looper->isPlaying());
    EXPECT_EQ(mixed.singer->isPlaying(), unheard.singer->isPlaying());
    EXPECT_EQ(mixed.mixer->history().size(), unheard.mixer->history().size());
    // Both outputs count the same frames, though the unmixed one delivers no samples.
    EXPECT_EQ(mixed.out->framesPulled(), unheard.out->framesPulled());
    EXPECT_TRUE(unheard.out->lastPulled().empty());
    EXPECT_EQ(unheard.mixer->lastLevels().peak, 0.0f);
    loudest = std::max(loudest, mixed.mixer->lastLevels().peak);
  }
  EXPECT_GT(loudest, 0.1f);  // the mixed side was heard
  EXPECT_EQ(unheard.mixer->activeVoiceCount(), 0u);

  // Mixing again, the next sound is heard.
  unheard.mixer->setMixing(true);
  unheard.mixer->playClipAtPoint(unheard.bell, {0, 0, 1}, 1.0f);
  unheard.world.tick(1.0f / 60.0f);
  EXPECT_EQ(unheard.out->lastPulled().size(), 2u * 800u);
  EXPECT_GT(unheard.mixer->lastLevels().rms, 0.1f);
}

}  // namespace
