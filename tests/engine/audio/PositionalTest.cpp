/*
 * Checks how the place of a sound and of the listener turn into a left and a right gain. Most
 * tests put a sound at a known point, read the gains from the mixer's voice records and, in the
 * pan and distance tests, compare them with the RMS of the rendered channels. The expected gain of
 * a side is distance attenuation times an equal-power pan taken from the listener's right axis.
 * Gains are set when a voice starts and worked out again on later ticks.
 */
#include <cmath>

#include "TestClips.h"
#include "engine/core/MathUtil.h"

namespace {

using audiotest::AudioWorld;
using audiotest::channelRms;

constexpr float kCentre = 0.70710678f;  // equal-power gain of each side at the centre

class Positional : public AudioWorld {
 protected:
  // At 480 Hz a frame holds exactly 8 cycles, so the RMS of a block does not depend on where in
  // the tone it starts.
  engine::SoundClip tone = audiotest::sine("tone", 480.0f, 1.0f, 0.25f);  // whole cycles in a 1/60 s frame
};

struct PanCase {
  const char* what;
  float listenerYaw;  // degrees; positive turns the listener's +Z toward +X
  glm::vec3 at;
  float left;   // expected gains at 2 m with the default 1 m minimum distance
  float right;
};

TEST_F(Positional, OneShotAtPointPansByTheListenersRightAxis) {
  // At 2 m with a minimum distance of 1 m the attenuation is 1/2. For the point (1, 0, sqrt(3))
  // the rightward share is 1/2, so the pan is 0.5 and the angle (0.5 + 1) * 45 = 67.5 degrees,
  // whose cosine 0.3827 and sine 0.9239 are the left and right gains before attenuation.
  const PanCase cases[] = {
      {"ahead", 0.0f, {0, 0, 2}, 0.5f * kCentre, 0.5f * kCentre},
      {"behind", 0.0f, {0, 0, -2}, 0.5f * kCentre, 0.5f * kCentre},
      {"right", 0.0f, {2, 0, 0}, 0.0f, 0.5f},
      {"left", 0.0f, {-2, 0, 0}, 0.5f, 0.0f},
      {"right of ahead, pan 0.5", 0.0f, {1.0f, 0, std::sqrt(3.0f)}, 0.5f * 0.38268343f, 0.5f * 0.92387953f},
      {"+X with the listener turned round is on its left", 180.0f, {2, 0, 0}, 0.5f, 0.0f},
      {"+Z with the listener turned right is on its left", 90.0f, {0, 0, 2}, 0.5f, 0.0f},
  };
  for (const PanCase& c : cases) {
    SCOPED_TRACE(c.what);
    ears->transform().setRotation(engine::eulerDegrees(0.0f, c.listenerYaw, 0.0f));
    mixer->stopAll();
    mixer->clearHistory();
    tick();

    ASSERT_NE(mixer->playClipAtPoint(tone, c.at, 1.0f), 0u);
    tick(3);
    ASSERT_EQ(mixer->history().size(), 1u);
    const engine::VoiceRecord& r = mixer->history().newest();
    EXPECT_NEAR(r.left, c.left, 1e-4f);
    EXPECT_NEAR(r.right, c.right, 1e-4f);
    ASSERT_TRUE(r.position.has_value());
    EXPECT_EQ(*r.position, c.at);

    // The rendered channels carry the same balance.
    const auto rms = channelRms(out->lastPulled());
    ASSERT_GT(rms.left + rms.right, 0.01f);
    // The left share of the sum is compared, so the loudness of the tone cancels out.
    EXPECT_NEAR(rms.left / (rms.left + rms.right), c.left / (c.left + c.right), 0.01f);
  }
}

struct DistanceCase {
  float distance;
  float attenuation;
};

TEST_F(Positional, FurtherIsQuieterAndPastMaxDistanceSilent) {
  // Past the minimum distance the attenuation is minimum over distance: 2 / 8 = 0.25 at 8 m and 2
  // / 40 = 0.05 at 40 m. Beyond the maximum it drops straight to 0.
  mixer->pointRange = {2.0f, 40.0f};
  const DistanceCase cases[] = {
      {0.0f, 1.0f},   {1.0f, 1.0f},    {2.0f, 1.0f},  // up to minDistance: full
      {2.01f, 2.0f / 2.01f}, {4.0f, 0.5f}, {8.0f, 0.25f}, {20.0f, 0.1f},
      {40.0f, 0.05f},  // exactly maxDistance: still heard
      {40.01f, 0.0f}, {1000.0f, 0.0f},
  };
  // Starts above any possible gain so the first case passes; after that each gain may not exceed
  // the one before it, which needs the cases in order of distance.
  float louder = 2.0f;
  for (const DistanceCase& c : cases) {
    SCOPED_TRACE("distance " + std::to_string(c.distance));
    mixer->stopAll();
    tick();
    mixer->playClipAtPoint(tone, {0.0f, 0.0f, c.distance}, 1.0f);
    tick(3);
    const engine::VoiceRecord& r = mixer->history().newest();
    EXPECT_NEAR(r.left, kCentre * c.attenuation, 1e-5f);
    EXPECT_NEAR(r.right, kCentre * c.attenuation, 1e-5f);
    EXPECT_LE(r.left, louder);
    louder = r.left;

    const auto rms = channelRms(out->lastPulled());
    const float expected = 0.25f / std::sqrt(2.0f) * kCentre * c.attenuation;
    // The tolerance is relative, with a small fixed part for the cases where silence is expected.
    EXPECT_NEAR(rms.left, expected, expected * 0.02f + 1e-6f);
    if (c.attenuation == 0.0f) {
      EXPECT_EQ(mixer->lastLevels().peak, 0.0f);
    }
  }
}

TEST_F(Positional, SourceVoiceFollowsItsObjectButAOneShotAtAPointStays) {
  engine::GameObject& boxer = world.create("Boxer");
  auto& src = boxer.addComponent<engine::AudioSource>();
  src.clip = &tone;
  src.loop = true;
  src.spatialBlend = 1.0f;
  boxer.transform().setPosition({-3, 0, 0});
  src.play();
  mixer->playClipAtPoint(tone, {-3, 0, 0}, 1.0f);
  tick();

  boxer.transform().setPosition({3, 0, 0});
  tick();
  const auto voices = mixer->activeVoices();
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(voices[0].sourceName, "Boxer");
  EXPECT_GT(voices[0].right, voices[0].left);  // moved to the right
  // A sound played at a point belongs to no object, so its source name is empty.
  EXPECT_EQ(voices[1].sourceName, "");
  EXPECT_GT(voices[1].left, voices[1].right);  // stayed on the left
}

// A playing voice is heard again from wherever the listener is now: turned itself, carried by
// a parent, or both still (the gains then stay exactly as they were).
TEST_F(Positional, APlayingVoiceFollowsTheListenerAsItTurnsAndIsCarried) {
  engine::GameObject& rig = world.create("Rig");
  ears->transform().setParent(&rig.transform());
  const uint64_t id = mixer->playClipAtPoint(tone, {2, 0, 0}, 1.0f);
  ASSERT_NE(id, 0u);
  auto heard = [&] {
    tick();
    const auto voices = mixer->activeVoices();
    EXPECT_EQ(voices.size(), 1u);
    // An EXPECT does not stop the lambda, and an ASSERT cannot be used in one that returns a
    // value, so an empty list is handled here rather than indexed.
    return voices.empty() ? engine::VoiceRecord{} : voices[0];
  };
  const engine::VoiceRecord first = heard();
  EXPECT_GT(first.right, first.left);
  const engine::VoiceRecord still = heard();
  EXPECT_EQ(still.left, first.left);
  EXPECT_EQ(still.right, first.right);

  // Half a turn points the listener's right along -X, so the sound at +X is now on the left.
  ears->transform().setRotation(engine::eulerDegrees(0.0f, 180.0f, 0.0f));
  const engine::VoiceRecord turned = heard();
  EXPECT_GT(turned.left, turned.right);

  rig.transform().setPosition({4, 0, 0});  // the sound is now 2 m to the rig's -X, its ears' right
  const engine::VoiceRecord carried = heard();
  EXPECT_GT(carried.right, carried.left);
}

TEST_F(Positional, SpatialBlendMixesTwoDAndPositioned) {
  engine::GameObject& o = world.create("Speaker");
  o.transform().setPosition({4, 0, 0});  // hard right, attenuation 1/4
  auto& src = o.addComponent<engine::AudioSource>();
  src.clip = &tone;
  // The blend is clamped to 0 to 1 and then mixes a gain of 1 on both sides with the positioned
  // gains 0 and 0.25: at 0.5 the right side is 0.5 * 1 + 0.5 * 0.25 = 0.625.
  const struct {
    float blend;
    float left, right;
    bool positioned;
  } cases[] = {
      {0.0f, 1.0f, 1.0f, false},
      {0.5f, 0.5f, 0.625f, true},
      {1.0f, 0.0f, 0.25f, true},
      {-3.0f, 1.0f, 1.0f, false},
      {7.0f, 0.0f, 0.25f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("blend " + std::to_string(c.blend));
    src.spatialBlend = c.blend;
    src.play();
    const engine::VoiceRecord& r = mixer->history().newest();
    EXPECT_NEAR(r.left, c.left, 1e-5f);
    EXPECT_NEAR(r.right, c.right, 1e-5f);
    // A voice carries a position only when some of it is positioned; a pure 2D sound has none.
    EXPECT_EQ(r.position.has_value(), c.positioned);
  }
}

TEST_F(Positional, WithoutAListenerSoundsAreHeardFromTheOriginAndItIsSaidOnce) {
  ears->setActive(false);
  mixer->playClipAtPoint(tone, {-2, 0, 0}, 1.0f);
  mixer->playClipAtPoint(tone, {2, 0, 0}, 1.0f);
  // No tick is needed, as the gains are recorded when the voice starts. Each sound is 2 m to one
  // side of the origin, which gives that side 1/2.
  EXPECT_NEAR(mixer->history()[0].left, 0.5f, 1e-5f);
  EXPECT_NEAR(mixer->history()[1].right, 0.5f, 1e-5f);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("AudioListener"), std::string::npos);
}

}  // namespace
