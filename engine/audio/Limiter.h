#pragma once
#include <vector>

namespace engine {

// A look-ahead peak limiter for interleaved stereo: no output sample exceeds the ceiling.
// A peak is met by a gain ramp that starts lookahead seconds before it (the output is delayed
// by that much), and the gain recovers with an exponential release. Quiet input passes
// unchanged apart from the delay. NaN and infinite input samples come out as 0.
class Limiter {
 public:
  static constexpr float kDefaultCeilingDb = -1.0f;       // sample peak, dBFS
  static constexpr float kDefaultLookaheadSeconds = 0.001f;
  static constexpr float kDefaultReleaseSeconds = 0.1f;   // time constant of the recovery

  // sampleRate in frames per second (values below 1 count as 1); ceilingDb at most 0.
  explicit Limiter(int sampleRate, float ceilingDb = kDefaultCeilingDb,
                   float lookaheadSeconds = kDefaultLookaheadSeconds, float releaseSeconds = kDefaultReleaseSeconds);

  // Limits frames frames of interleaved stereo in place. Does not allocate.
  void process(float* interleavedStereo, int frames);
  // The same as process on frames frames of silence: interleavedStereo must hold zeros. Returns
  // true when it was processed in full (the delayed tail of earlier sound, if any, is in it);
  // false when nothing was delayed, so the block stays zeros and only the gain's release and
  // the delay's position moved on, exactly as process would move them, at far less cost.
  bool processSilence(float* interleavedStereo, int frames);
  // Forgets the delayed samples and any gain reduction.
  void reset();

  float ceiling() const { return ceiling_; }  // linear
  // Frames by which the output lags the input.
  int latencyFrames() const { return lookahead_ + 1; }
  // The gain applied to the last output frame, (0, 1].
  float gain() const { return gain_; }

 private:
  float ceiling_;
  int lookahead_;
  float releaseStep_;
  // One frame's gain: the release toward 1, then at most ask (the lowest gain a peak asks).
  void release(float ask);

  float gain_ = 1.0f;
  // The release leaves gain_ as it is: 1, or just below it, where the release's step rounds
  // away to nothing in float (it stops there, -0.001 dB down).
  bool settled_ = true;
  int write_ = 0;  // slot of the oldest delayed frame, which leaves next
  // Ring of lookahead + 1 delayed frames: left, right, and the lowest gain any later peak asks
  // of that frame.
  std::vector<float> delayed_;
  std::vector<float> wanted_;
  std::vector<float> spare_;  // the next delay ring, filled by passThrough

  // The common block: every sample finite and under the ceiling, no ramp pending and the
  // release settled, so the block is only delayed (and scaled by the settled gain). Does that
  // and returns true; false, touching nothing, when the block needs the full path.
  bool passThrough(float* interleavedStereo, int frames);
};

}  // namespace engine
