/*
 * Runs AudioSource components in a ticking world and checks the results from several sides: the
 * source's own state, the mixer's active voices, its history of started voices, and the samples
 * the output last pulled. A test sets fields on a source, calls play or playOneShot and then
 * ticks, because voices advance and blocks are rendered by the tick. The mixer and the list of
 * warnings are shared by a whole test, so a loop over cases must leave no voice behind that would
 * disturb the next case.
 */
#include <cmath>
#include <limits>

#include "TestClips.h"
#include "engine/audio/AudioSource.h"

namespace {

using audiotest::AudioWorld;
using audiotest::channelRms;

class Source : public AudioWorld {
 protected:
  engine::AudioSource& addSource(const char* name, const engine::SoundClip* c) {
    engine::GameObject& o = world.create(name);
    auto& s = o.addComponent<engine::AudioSource>();
    s.clip = c;
    return s;
  }
  // At 60 ticks a second the short clip lasts 6 ticks and the long one 30; the tick counts in the
  // tests rest on these lengths.
  engine::SoundClip shortTone = audiotest::sine("short", 480.0f, 0.1f, 0.2f);
  engine::SoundClip longTone = audiotest::sine("long", 480.0f, 0.5f, 0.2f);
};

TEST_F(Source, VolumeIsClampedToZeroToOneWherePlayed) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Volume and scale are clamped each on its own before they are multiplied: 0.5 with scale 3 is
  // 0.5 * 1 = 0.5, where clamping only the product 1.5 would give 1.
  const struct {
    float volume;
    float scale;  // one-shot volume scale
    float heard;
  } cases[] = {
      {1.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 0.5f}, {2.0f, 1.0f, 1.0f}, {-1.0f, 1.0f, 0.0f}, {nan, 1.0f, 0.0f},
      {0.5f, 0.5f, 0.25f}, {0.5f, 3.0f, 0.5f}, {1.0f, -2.0f, 0.0f},
  };
  auto& src = addSource("Speaker", &longTone);
  for (const auto& c : cases) {
    SCOPED_TRACE("volume " + std::to_string(c.volume) + " scale " + std::to_string(c.scale));
    mixer->stopAll();
    src.volume = c.volume;
    src.playOneShot(longTone, c.scale);
    // The second block holds the tone from end to end, without the limiter's delay at its start,
    // so its RMS can be compared with that of a steady sine.
    tick(2);
    const engine::VoiceRecord& r = mixer->history().newest();
    EXPECT_FLOAT_EQ(r.volume, c.heard);
    EXPECT_FLOAT_EQ(r.left, c.heard);  // 2D: the volume in both ears
    EXPECT_NEAR(channelRms(out->lastPulled()).left, 0.2f / std::sqrt(2.0f) * c.heard, 1e-3f);

    mixer->playClipAtPoint(longTone, {0, 0, 0}, c.volume);
    // std::clamp returns NaN unchanged, so its expected 0 is picked separately.
    EXPECT_FLOAT_EQ(mixer->history().newest().volume, std::isnan(c.volume) ? 0.0f : std::clamp(c.volume, 0.0f, 1.0f));
  }
}

TEST_F(Source, LoopPlaysAcrossTheClipEndUntilItsObjectIsHidden) {
  for (bool looping : {false, true}) {
    SCOPED_TRACE(looping ? "looping" : "once");
    auto& src = addSource(looping ? "Loop" : "Once", &shortTone);
    src.loop = looping;
    src.play();
    tickSeconds(0.5f);  // five clip lengths
    EXPECT_EQ(src.isPlaying(), looping);
    EXPECT_EQ(mixer->lastLevels().rms > 0.1f, looping);
    EXPECT_EQ(mixer->activeVoiceCount(), looping ? 1u : 0u);

    src.gameObject().setActive(false);
    tick();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(mixer->activeVoiceCount(), 0u);
    // The block of the hiding tick may still carry the end of the sound; only the one after it
    // must be exactly zero.
    tick();
    EXPECT_EQ(mixer->lastLevels().peak, 0.0f);

    src.gameObject().setActive(true);
    tick();
    EXPECT_FALSE(src.isPlaying()) << "showing the object again does not resume it";
  }
}

TEST_F(Source, HidingOrDestroyingEndsTheMainVoiceButLetsOneShotsFinish) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "hidden");
    auto& src = addSource("Boxer", &shortTone);
    src.loop = true;
    src.spatialBlend = 1.0f;
    // Placed on the left at full spatial blend, so a one-shot that outlives its source can be seen
    // to keep that place: its left gain stays above its right.
    src.gameObject().transform().setPosition({-1, 0, 0});
    src.play();
    src.playOneShot(longTone);
    tick();
    if (destroy)
      world.destroy(src.gameObject());
    else
      src.gameObject().setActive(false);
    tick();

    auto voices = mixer->activeVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clipName, "long");
    EXPECT_GT(voices[0].left, voices[0].right) << "the one-shot stays where its source was";
    EXPECT_GT(mixer->lastLevels().rms, 0.01f);
    tickSeconds(0.5f);
    EXPECT_EQ(mixer->activeVoiceCount(), 0u);
    // In the destroyed pass src may no longer refer to a live component, so it is used here only
    // after hiding.
    if (!destroy) world.destroy(src.gameObject());
    tick();
  }
}

TEST_F(Source, PlayOneShotLayersVoicesAndLeavesTheMainVoiceAlone) {
  auto& src = addSource("Menu", &longTone);
  src.loop = true;
  src.play();
  tick(2);
  const float alone = channelRms(out->lastPulled()).left;

  // One call passes the clip by reference and one by pointer; both forms must add a voice of their
  // own.
  src.playOneShot(longTone);
  src.playOneShot(&longTone);
  tick(2);  // a whole block of all three, past the limiter's delay
  EXPECT_TRUE(src.isPlaying());
  ASSERT_EQ(mixer->activeVoiceCount(), 3u);
  for (const engine::VoiceRecord& r : mixer->activeVoices()) EXPECT_EQ(r.sourceName, "Menu");
  // Three voices of one tone in phase: three times the level of one.
  EXPECT_NEAR(channelRms(out->lastPulled()).left, 3.0f * alone, 0.05f * alone);
  const auto& h = mixer->history();
  ASSERT_EQ(h.size(), 3u);
  EXPECT_FALSE(h[0].oneShot);
  EXPECT_TRUE(h[1].oneShot && h[2].oneShot);
  EXPECT_NE(h[1].voiceId, h[2].voiceId);
}

TEST_F(Source, PlayOnAwakePlaysTheClipAtTheStartStep) {
  const struct {
    const char* what;
    bool playOnAwake;
    bool withClip;
    bool plays;
  } cases[] = {
      {"on, with a clip", true, true, true},
      {"on, no clip yet", true, false, false},
      {"off", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mixer->stopAll();
    mixer->clearHistory();
    auto& src = addSource("Music", c.withClip ? &longTone : nullptr);
    // The flag is set after the component was added, so it has to be read in the start step of the
    // next tick; nothing may play before that.
    src.playOnAwake = c.playOnAwake;
    src.loop = true;
    EXPECT_FALSE(src.isPlaying());
    tick();
    EXPECT_EQ(src.isPlaying(), c.plays);
    EXPECT_EQ(mixer->history().size(), c.plays ? 1u : 0u);
    if (c.plays) {
      EXPECT_EQ(mixer->history().newest().frame, world.time().frameCount);
    }
  }
  EXPECT_TRUE(warnings.empty()) << "an audio player waiting for its clip is not a fault";
}

TEST_F(Source, PauseHoldsThePlaceAndUnPauseGoesOnFromIt) {
  auto& src = addSource("Speaker", &shortTone);
  src.play();
  tick(3);  // 0.05 s of 0.1 s
  src.pause();
  // A second is ten times the clip's length, so a paused voice that still advanced would have
  // ended by now.
  tick(60);
  EXPECT_TRUE(src.isPaused());
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(mixer->activeVoiceCount(), 1u);
  EXPECT_EQ(mixer->lastLevels().peak, 0.0f);

  src.unPause();
  tick();
  EXPECT_TRUE(src.isPlaying());
  EXPECT_GT(mixer->lastLevels().rms, 0.01f);
  tick(3);  // the remaining 0.05 s and a little more
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(mixer->activeVoiceCount(), 0u);
}

TEST_F(Source, MisuseIsReportedOnceByObjectAndNothingPlays) {
  auto& noClip = addSource("Silent", nullptr);
  noClip.play();
  noClip.play();
  noClip.playOneShot(nullptr);
  auto& hidden = addSource("Hidden", &shortTone);
  hidden.gameObject().setActive(false);
  hidden.play();
  hidden.playOneShot(shortTone);
  EXPECT_EQ(mixer->activeVoiceCount(), 0u);
  // Three failed calls on Silent and two on Hidden give one warning per object.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("\"Silent\""), std::string::npos);
  EXPECT_NE(warnings[0].find("no clip"), std::string::npos);
  EXPECT_NE(warnings[1].find("\"Hidden\""), std::string::npos);
  EXPECT_NE(warnings[1].find("hidden"), std::string::npos);

  engine::World bare;
  bare.log().setStderr(false);
  int said = 0;
  // No mixer was added to this world; the listener counts the log lines that name one, and two
  // plays must give a single line.
  bare.log().addListener([&](engine::LogLevel, std::string_view line) { said += line.find("Mixer") != std::string_view::npos; });
  auto& lone = bare.create("Lone").addComponent<engine::AudioSource>();
  lone.clip = &shortTone;
  lone.play();
  lone.play();
  EXPECT_FALSE(lone.isPlaying());
  EXPECT_EQ(said, 1);
}

TEST_F(Source, MessagesReachTheAudioPlayerByName) {
  auto& src = addSource("Bound", &longTone);
  src.gameObject().sendMessage("Play");
  EXPECT_TRUE(src.isPlaying());
  src.gameObject().sendMessage("Pause");
  EXPECT_TRUE(src.isPaused());
  src.gameObject().sendMessage("UnPause");
  EXPECT_TRUE(src.isPlaying());
  src.gameObject().sendMessage("Stop");
  EXPECT_FALSE(src.isPlaying());
}

}  // namespace
