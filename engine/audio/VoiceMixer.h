#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/Limiter.h"

namespace engine {

struct SoundClip;

// The output side of the mixer: the playing voices, summed into interleaved stereo at the
// output rate, resampled linearly from each clip's own rate, through the limiter.
//
// Threads: render() runs on the output's thread; everything else on the game thread. The game
// thread's changes are queued and take effect at the start of the next render, so it waits at
// most for a queue swap; only releaseClip, stopAll and setSampleRate wait for a render in
// progress to end (see the render benchmark: well under a millisecond for 64 voices). Gains change over a few milliseconds instead of at once (no clicks), except
// at a voice's start, which keeps its attack. A streamed clip (SoundClip::stream) plays in
// one voice at a time, from its start: releaseClip and stopAll rewind it.
class VoiceMixer {
 public:
  static constexpr float kRampSeconds = 0.005f;

  struct Start {
    uint64_t id = 0;                // the caller's id, not 0, unique among live voices
    const SoundClip* clip = nullptr;  // valid and playable (SoundClip::problem() empty)
    float left = 1.0f;              // channel gains, >= 0
    float right = 1.0f;
    float pitch = 1.0f;             // playback rate factor, > 0
    bool loop = false;
  };

  // The peak and RMS of the last rendered block, over both channels, after the limiter.
  struct Levels {
    float peak = 0.0f;
    float rms = 0.0f;
    int frames = 0;
  };

  // sampleRate of the output, frames per second, > 0.
  explicit VoiceMixer(int sampleRate);

  // --- Game thread ---
  void start(const Start& voice);
  // Fades the voice out and ends it; unknown ids are ignored.
  void stop(uint64_t id);
  void setPaused(uint64_t id, bool paused);
  void setGains(uint64_t id, float left, float right, float pitch);
  // Ends every voice of clip at once, queued starts included, waiting for a render in progress
  // to end: afterwards nothing refers to clip.
  void releaseClip(const SoundClip& clip);
  // Ends every voice at once (waits like releaseClip).
  void stopAll();
  // Changes the output rate (waits like releaseClip); the limiter starts afresh.
  void setSampleRate(int sampleRate);
  int sampleRate() const;
  // Appends the ids of voices that ended by themselves or after stop() since the last call.
  void takeEnded(std::vector<uint64_t>& out);
  Levels levels() const;

  // --- Output thread ---
  // Fills frames frames of interleaved stereo, each sample in [-1, 1].
  void render(float* interleavedStereo, int frames);
  // Moves on by frames frames as render would, mixing nothing: commands take effect, voices
  // advance, fade and end on the very frames render would end them, and the levels read
  // silence. For an output nobody hears.
  void skip(int frames);

 private:
  enum class Op { Start, Stop, Pause, Resume, Gains };
  struct Command {
    Op op;
    Start voice;  // id and fields as each op needs
  };
  struct Voice {
    Start params;
    double cursor = 0.0;  // clip frames
    float gainL = 0.0f;
    float gainR = 0.0f;
    bool paused = false;
    bool stopping = false;
    bool refused = false;  // a start of a streamed clip another voice reads: ends at once
    // Unmixed, a voice at its gains well inside its clip only counts the frames it is owed
    // (see coast); they are added onto the cursor, as the frames would have, before anything
    // else looks at it.
    int64_t owed = 0;
    double coastRoom = 0.0;  // frames that can be owed from the cursor as it stands
  };

  void push(const Command& c);
  void apply(const Command& c);
  void takeCommands();
  void dropEndedNow();
  // Mixes one voice into out (with Mix; without, only moves it on and out may be null);
  // returns true when the voice has ended.
  template <bool Mix>
  bool mixVoice(Voice& v, float* out, int frames);
  // mixVoice on the clip's samples s: float or 16-bit ones, or a stream's ring.
  template <bool Mix, class Sample>
  bool mixVoiceFrom(Voice& v, Sample s, float* out, int frames);
  // Unmixed: true when v moves on by frames exactly as mixVoice would, at its gains and inside
  // its clip throughout, so the frames are only owed.
  static bool coast(Voice& v, int frames);
  // Puts the owed frames onto the cursor and works out how many more may be owed.
  void settle(Voice& v) const;
  void settleAll();

  mutable std::mutex renderMutex_;  // held for a whole render; guards voices_ and limiter_
  mutable std::mutex queueMutex_;   // guards queue_, ended_, levels_
  std::vector<Command> queue_;
  std::vector<Command> taking_;     // render's side of the queue swap
  std::vector<Voice> voices_;
  std::vector<uint64_t> ended_;
  std::atomic<bool> endedWaiting_{false};  // ended_ holds ids (written under queueMutex_)
  std::vector<uint64_t> endedNow_;
  Levels levels_;
  std::atomic<int> rate_;  // written under renderMutex_
  Limiter limiter_;
  bool limiterClear_ = true;  // reset since the last render
};

}  // namespace engine
