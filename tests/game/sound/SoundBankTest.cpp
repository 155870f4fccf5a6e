/*
 * Measures the samples of the built-in sounds: their length, peak and edges, where their energy
 * sits in time and frequency, and the pitch of the cries. The helpers turn a clip into numbers,
 * and the tests hold those against limits or against another clip, so a retuned sound still passes
 * while its character holds. The measuring tests share one constant bank; those that add, hold or
 * release sounds build their own, so no change leaks from one test into another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "game/sound/SoundBank.h"

namespace {

using game::SoundBank;

// Built on the first call and kept for the whole run, so the sounds are not made again for each
// test.
const SoundBank& bank() {
  static const SoundBank b;
  return b;
}

// Energy of the signal's spectrum between lowHz and highHz, from a DFT sampled every stepHz.
double bandEnergy(const std::vector<float>& s, int rate, double lowHz, double highHz, double stepHz = 10.0) {
  double total = 0.0;
  for (double f = lowHz; f <= highHz; f += stepHz) {
    // Radians the phase advances per sample at f. The frequencies need not be whole DFT bins, so
    // clips of different lengths are probed at the same points.
    const double w = 2.0 * std::numbers::pi * f / rate;
    double re = 0.0, im = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      re += s[i] * std::cos(w * static_cast<double>(i));
      im -= s[i] * std::sin(w * static_cast<double>(i));
    }
    total += re * re + im * im;
  }
  // Weighting by the step makes sums taken at different steps comparable: 30 to 120 Hz by 10 adds
  // 10 points, 30 to 4000 Hz by 40 adds 100, yet each stands for the width it covers.
  return total * stepHz;
}

// RMS of each consecutive window of windowSeconds.
std::vector<double> envelope(const engine::SoundClip& c, double windowSeconds) {
  const std::size_t w = static_cast<std::size_t>(windowSeconds * c.sampleRate);
  std::vector<double> out;
  // Only whole windows count; a shorter tail is dropped. The window must span at least one sample,
  // because start advances by w.
  for (std::size_t start = 0; start + w <= c.samples.size(); start += w) {
    double sum = 0.0;
    for (std::size_t i = start; i < start + w; ++i) sum += double(c.samples[i]) * c.samples[i];
    out.push_back(std::sqrt(sum / static_cast<double>(w)));
  }
  return out;
}

// Ties go to the earliest window. An empty envelope also gives 0, so a caller that indexes with
// the result needs at least one window.
std::size_t loudestWindow(const std::vector<double>& env) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < env.size(); ++i)
    if (env[i] > env[best]) best = i;
  return best;
}

// Strongest autocorrelation lag between minLag and maxLag samples, over a voiced stretch.
double pitchHz(const engine::SoundClip& c, double fromSeconds, double seconds) {
  const std::size_t start = static_cast<std::size_t>(fromSeconds * c.sampleRate);
  const std::size_t n = static_cast<std::size_t>(seconds * c.sampleRate);
  // The lags bound the answer to roughly 60 to 250 Hz. At 44100 samples a second they run from 176
  // to 735, and a best lag of 441 reads as 100 Hz.
  const int minLag = c.sampleRate / 250, maxLag = c.sampleRate / 60;
  double best = -1e9;
  int bestLag = minLag;
  for (int lag = minLag; lag <= maxLag; ++lag) {
    double r = 0.0;
    // Reads up to maxLag samples past the stretch, so the clip must last about 1/60 s beyond its
    // end.
    for (std::size_t i = start; i < start + n; ++i) r += double(c.samples[i]) * c.samples[i + lag];
    if (r > best) {
      best = r;
      bestLag = lag;
    }
  }
  return double(c.sampleRate) / bestLag;
}

TEST(SoundBankTest, TwoBanksHoldTheSameSamples) {
  const SoundBank other;
  // Asserted first because clip() throws on a name the other bank lacks, which would hide the real
  // difference.
  ASSERT_EQ(bank().names(), other.names());
  for (const std::string& name : bank().names()) EXPECT_EQ(bank().clip(name).samples, other.clip(name).samples) << name;
}

struct Expect {
  std::string_view name;
  float minSeconds, maxSeconds;
};

TEST(SoundBankTest, EverySoundIsShortCleanAndWithinHeadroom) {
  const Expect table[] = {
      {SoundBank::kHitLight1, 0.15f, 0.35f}, {SoundBank::kHitLight2, 0.15f, 0.35f}, {SoundBank::kHitHard, 0.35f, 0.8f},
      {SoundBank::kBlock1, 0.08f, 0.25f},    {SoundBank::kBlock2, 0.08f, 0.25f},    {SoundBank::kSwish, 0.15f, 0.4f},
      {SoundBank::kSwash, 0.2f, 0.5f},       {SoundBank::kGetUp, 0.5f, 1.2f},       {SoundBank::kPain1, 0.2f, 0.7f},
      {SoundBank::kPain2, 0.2f, 0.7f},       {SoundBank::kPain3, 0.2f, 0.7f},
  };
  // Makes a sound added to the bank without a row here fail, instead of going unmeasured.
  EXPECT_EQ(bank().names().size(), std::size(table));
  for (const Expect& e : table) {
    SCOPED_TRACE(std::string(e.name));
    const engine::SoundClip& c = bank().clip(e.name);
    EXPECT_EQ(c.problem(), "");
    EXPECT_EQ(c.channels, 1);
    EXPECT_EQ(c.sampleRate, SoundBank::kSampleRate);
    EXPECT_GE(c.lengthSeconds(), e.minSeconds);
    EXPECT_LE(c.lengthSeconds(), e.maxSeconds);
    float peak = 0.0f;
    double mean = 0.0;
    for (float v : c.samples) {
      // Checked before the peak, since std::max(peak, NaN) keeps peak and the bad sample would not
      // show there.
      ASSERT_TRUE(std::isfinite(v));
      peak = std::max(peak, std::abs(v));
      mean += v;
    }
    // -1 dBFS is 10^(-1/20), about 0.8913 of full scale.
    EXPECT_LE(peak, 0.8913f) << "peak above -1 dBFS";
    EXPECT_GE(peak, 0.3f) << "too quiet to be heard at cue volume";
    EXPECT_LT(std::abs(mean / double(c.samples.size())), 0.01) << "DC offset";
    // A clip starts from silence and ends in it, so a first or last sample far from zero is a jump
    // that is heard as a click.
    EXPECT_LT(std::abs(c.samples.front()), 0.01f) << "click at the start";
    EXPECT_LT(std::abs(c.samples.back()), 0.01f) << "click at the end";
  }
}

TEST(SoundBankTest, BlowsStrikeAtOnceAndTheHardOneBooms) {
  for (std::string_view name : {SoundBank::kHitLight1, SoundBank::kHitLight2, SoundBank::kHitHard, SoundBank::kBlock1,
                                SoundBank::kBlock2}) {
    const auto env = envelope(bank().clip(name), 0.005);
    // Windows are 5 ms long, so index 5 covers 25 to 30 ms.
    EXPECT_LE(loudestWindow(env), 5u) << name << " must be loudest within its first 30 ms";
  }
  const int rate = SoundBank::kSampleRate;
  // A ratio within one clip: scaling the samples scales both energies alike, so loudness cancels
  // and only the balance of low to high is compared.
  auto lowShare = [&](std::string_view name) {
    const auto& s = bank().clip(name).samples;
    return bandEnergy(s, rate, 30, 120) / bandEnergy(s, rate, 30, 4000, 40);
  };
  EXPECT_GT(lowShare(SoundBank::kHitHard), 1.5 * lowShare(SoundBank::kHitLight1));
  EXPECT_GT(lowShare(SoundBank::kHitLight1), 3.0 * lowShare(SoundBank::kBlock1)) << "a block has no boom";
  EXPECT_GT(lowShare(SoundBank::kHitLight2), 3.0 * lowShare(SoundBank::kBlock2));
}

TEST(SoundBankTest, SwingsSwellAndFadeAndTheKickIsTheDeeperOne) {
  for (std::string_view name : {SoundBank::kSwish, SoundBank::kSwash}) {
    const auto env = envelope(bank().clip(name), 0.01);
    const std::size_t top = loudestWindow(env);
    // Leaves the middle of the clip: with 20 windows the loudest must be one of 5 to 15.
    EXPECT_GT(top, env.size() / 5) << name << " should build up, not strike";
    EXPECT_LT(top, env.size() * 4 / 5) << name << " should die away";
    EXPECT_LT(env.front(), 0.3 * env[top]);
  }
  const int rate = SoundBank::kSampleRate;
  auto bright = [&](std::string_view name) {
    const auto& s = bank().clip(name).samples;
    return bandEnergy(s, rate, 1200, 4000, 40) / bandEnergy(s, rate, 100, 1200, 40);
  };
  EXPECT_GT(bright(SoundBank::kSwish), bright(SoundBank::kSwash));
}

TEST(SoundBankTest, PainCriesAreVoicedAtAMansPitchAndDiffer) {
  std::set<int> pitches;
  for (std::string_view name : {SoundBank::kPain1, SoundBank::kPain2, SoundBank::kPain3}) {
    // Listens from 0.03 to 0.09 s, past the onset. With the longest lag it reads to about 0.107 s,
    // inside the 0.2 s minimum the length table sets for cries.
    const double f0 = pitchHz(bank().clip(name), 0.03, 0.06);
    EXPECT_GE(f0, 85.0) << name;
    EXPECT_LE(f0, 190.0) << name;
    // Groups pitches in 8 Hz steps, so 97 and 103 Hz both give 12 and count as one.
    pitches.insert(static_cast<int>(f0 / 8.0));
  }
  EXPECT_EQ(pitches.size(), 3u) << "the three cries should not share a pitch";
}

TEST(SoundBankTest, TheGetUpIsARustleNotATone) {
  const auto& c = bank().clip(SoundBank::kGetUp);
  const double high = bandEnergy(c.samples, c.sampleRate, 1500, 6000, 50);
  const double low = bandEnergy(c.samples, c.sampleRate, 100, 1500, 50);
  EXPECT_GT(high, low);
  const auto env = envelope(c, 0.05);
  int bursts = 0;
  // A burst is a window louder than the one before and no quieter than the one after, so a flat
  // top counts once, at its left edge. The 20% floor keeps small ripples out, and the end windows
  // lack a neighbour to compare with.
  for (std::size_t i = 1; i + 1 < env.size(); ++i)
    if (env[i] > env[i - 1] && env[i] >= env[i + 1] && env[i] > 0.2 * env[loudestWindow(env)]) ++bursts;
  EXPECT_GE(bursts, 2) << "several movements, not one hiss";
}

TEST(SoundBankTest, AddKeepsEarlierClipsInPlaceAndRefusesBadRecipes) {
  SoundBank b;
  // The address is taken before twenty additions: callers may keep a reference to a clip, so
  // growing the bank must not move it.
  const engine::SoundClip* swish = &b.clip(SoundBank::kSwish);
  const std::vector<float> before = swish->samples;
  for (int i = 0; i < 20; ++i)
    b.add("tone" + std::to_string(i), [](int rate) { return std::vector<float>(static_cast<std::size_t>(rate / 10), 0.25f); });
  EXPECT_EQ(&b.clip(SoundBank::kSwish), swish);
  EXPECT_EQ(swish->samples, before);

  // In turn: a name already taken, an empty name, no samples, a sample beyond full scale, and NaN.
  // add() runs the recipe itself, so the refusal comes at the call.
  EXPECT_THROW(b.add(std::string(SoundBank::kSwish), [](int) { return std::vector<float>{0.0f}; }), std::invalid_argument);
  EXPECT_THROW(b.add("", [](int) { return std::vector<float>{0.0f}; }), std::invalid_argument);
  EXPECT_THROW(b.add("silent", [](int) { return std::vector<float>{}; }), std::invalid_argument);
  EXPECT_THROW(b.add("loud", [](int) { return std::vector<float>{0.0f, 1.5f}; }), std::invalid_argument);
  EXPECT_THROW(b.add("nan", [](int) { return std::vector<float>{std::nanf("")}; }), std::invalid_argument);
  // A refused recipe leaves no entry behind. find() answers an unknown name with null, where
  // clip() throws.
  EXPECT_EQ(b.find("loud"), nullptr);
  try {
    (void)b.clip("bell");
    FAIL();
  } catch (const std::out_of_range& e) {
    // The message must quote the name asked for and also list names the bank does have.
    EXPECT_NE(std::string(e.what()).find("\"bell\""), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("swish"), std::string::npos);
  }
}

}  // namespace

namespace {

TEST(SoundBankTest, ALazySoundIsMadeOnItsFirstAskAndReleasedOnlyWhenNobodyHoldsIt) {
  SoundBank b;
  int made = 0;
  b.addLazy("ramp", [&made](int rate) {
    ++made;
    std::vector<float> s(static_cast<std::size_t>(rate / 10));
    // Rises from 0 to just under 1, so it stays within full scale and each sample differs from the
    // next, which makes a wrong remake visible.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = float(i) / float(s.size());
    return s;
  });
  // Read after registering but before making, so the later difference is the samples alone.
  const std::size_t before = b.bytesHeld();
  // madeClip() only looks: it gives null for a sound not yet made and does not run the recipe.
  EXPECT_EQ(b.madeClip("ramp"), nullptr);
  EXPECT_EQ(made, 0);
  const engine::SoundClip& ramp = b.clip("ramp");
  // A copy, because release() empties the clip that ramp refers to.
  const std::vector<float> first = ramp.samples;
  EXPECT_EQ(b.bytesHeld(), before + first.size() * sizeof(float));
  b.hold("ramp");
  // A held sound refuses release and keeps its samples; once unhold() balances the hold, the same
  // call succeeds and the bytes are given back.
  EXPECT_FALSE(b.release("ramp"));
  b.unhold("ramp");
  EXPECT_TRUE(b.release("ramp"));
  EXPECT_EQ(b.bytesHeld(), before);
  // Asking again runs the recipe a second time into the same clip object, so references taken
  // before the release are valid again with equal samples.
  EXPECT_EQ(&b.clip("ramp"), &ramp) << "the clip stays where it was";
  EXPECT_EQ(ramp.samples, first);
  EXPECT_EQ(made, 2);
  EXPECT_FALSE(b.release(std::string(SoundBank::kSwish))) << "sounds made at once stay";
  b.addLazy("loud", [](int) { return std::vector<float>{2.0f}; });
  // A lazy recipe is not run when registered, so its bad sample is refused at the first ask; a
  // name already taken is refused at once.
  EXPECT_THROW(b.clip("loud"), std::invalid_argument);
  EXPECT_THROW(b.addLazy("ramp", [](int) { return std::vector<float>{0.0f}; }), std::invalid_argument);
}

}  // namespace
