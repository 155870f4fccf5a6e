#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/RepeatedAdd.h"
#include "engine/audio/SoundClip.h"

namespace engine {

namespace {

// Room for the mixer's voice cap plus voices still fading out, so render does not allocate.
constexpr std::size_t kReservedVoices = 256;

float slew(float current, float target, float maxStep) {
  if (current < target) return std::min(current + maxStep, target);
  return std::max(current - maxStep, target);
}

// Mixes count frames at fixed gains where every interpolation pair lies inside the clip: the
// common case, kept free of the ramp and wrap tests.
// A clip's sample as float: float samples as they are, 16-bit ones scaled to [-1, 1].
inline float sampleAt(const float* s, std::size_t i) { return s[i]; }
inline float sampleAt(const int16_t* s, std::size_t i) {
  return static_cast<float>(s[i]) * (1.0f / SoundClip::kPcm16Scale);
}
// A streamed clip's ring, indexed by stream sample.
struct StreamSamples {
  const SoundStream* stream;
};
inline float sampleAt(StreamSamples s, std::size_t i) {
  return static_cast<float>(s.stream->sampleAt(i)) * (1.0f / SoundClip::kPcm16Scale);
}

// A looping streamed voice never wraps its cursor: the stream itself runs on without end. Where
// size_t has 32 bits (the web build, which streams nothing) that is still half a day at 48 kHz.
constexpr std::size_t kEndlessFrames = std::size_t(1) << (sizeof(std::size_t) >= 8 ? 48 : 31);

std::size_t playedFrames(const SoundClip& clip, bool loop) {
  return clip.streamed() && loop ? kEndlessFrames : clip.frames();
}

// Frames from cursor on whose interpolation pairs the stream's ring holds.
int streamedFrames(const SoundClip& clip, double cursor, double step, int frames) {
  const double ahead = static_cast<double>(clip.stream->available() / static_cast<uint64_t>(clip.channels));
  if (!(ahead - 2.0 >= cursor) || !(step > 0.0)) return 0;
  return static_cast<int>(std::min<double>(frames, std::floor((ahead - 2.0 - cursor) / step) + 1.0));
}

template <int Channels, class Sample>
void mixSteady(Sample s, double& cursor, double step, float gainL, float gainR, float* out, int count) {
  for (int k = 0; k < count; ++k) {
    const std::size_t i0 = static_cast<std::size_t>(cursor);
    const float frac = static_cast<float>(cursor - static_cast<double>(i0));
    if constexpr (Channels == 2) {
      const float a0 = sampleAt(s, 2 * i0), a1 = sampleAt(s, 2 * i0 + 1);
      const float a2 = sampleAt(s, 2 * i0 + 2), a3 = sampleAt(s, 2 * i0 + 3);
      out[2 * k] += (a0 + (a2 - a0) * frac) * gainL;
      out[2 * k + 1] += (a1 + (a3 - a1) * frac) * gainR;
    } else {
      const float a = sampleAt(s, i0), b = sampleAt(s, i0 + 1);
      const float x = a + (b - a) * frac;
      out[2 * k] += x * gainL;
      out[2 * k + 1] += x * gainR;
    }
    cursor += step;
  }
}

}  // namespace

VoiceMixer::VoiceMixer(int sampleRate) : rate_(std::max(sampleRate, 1)), limiter_(rate_.load()) {
  voices_.reserve(kReservedVoices);
  queue_.reserve(kReservedVoices);
  taking_.reserve(kReservedVoices);
  ended_.reserve(kReservedVoices);
  endedNow_.reserve(kReservedVoices);
}

void VoiceMixer::push(const Command& c) {
  std::lock_guard lock(queueMutex_);
  queue_.push_back(c);
}

void VoiceMixer::start(const Start& voice) { push({Op::Start, voice}); }

void VoiceMixer::stop(uint64_t id) {
  Start s;
  s.id = id;
  push({Op::Stop, s});
}

void VoiceMixer::setPaused(uint64_t id, bool paused) {
  Start s;
  s.id = id;
  push({paused ? Op::Pause : Op::Resume, s});
}

void VoiceMixer::setGains(uint64_t id, float left, float right, float pitch) {
  Start s;
  s.id = id;
  s.left = left;
  s.right = right;
  s.pitch = pitch;
  push({Op::Gains, s});
}

void VoiceMixer::releaseClip(const SoundClip& clip) {
  std::lock_guard render(renderMutex_);
  std::lock_guard queue(queueMutex_);
  std::erase_if(queue_, [&](const Command& c) { return c.op == Op::Start && c.voice.clip == &clip; });
  for (const Voice& v : voices_)
    if (v.params.clip == &clip) ended_.push_back(v.params.id);
  endedWaiting_.store(!ended_.empty(), std::memory_order_release);
  std::erase_if(voices_, [&](const Voice& v) { return v.params.clip == &clip; });
  if (clip.streamed()) clip.stream->rewind();
}

void VoiceMixer::stopAll() {
  std::lock_guard render(renderMutex_);
  std::lock_guard queue(queueMutex_);
  std::erase_if(queue_, [](const Command& c) { return c.op == Op::Start; });
  for (const Voice& v : voices_) {
    ended_.push_back(v.params.id);
    if (v.params.clip->streamed() && !v.refused) v.params.clip->stream->rewind();
  }
  endedWaiting_.store(!ended_.empty(), std::memory_order_release);
  voices_.clear();
}

void VoiceMixer::setSampleRate(int sampleRate) {
  std::lock_guard render(renderMutex_);
  settleAll();  // owed at the old rate's step
  for (Voice& v : voices_) v.coastRoom = 0.0;
  rate_ = std::max(sampleRate, 1);
  limiter_ = Limiter(rate_.load());
}

int VoiceMixer::sampleRate() const { return rate_.load(); }

void VoiceMixer::takeEnded(std::vector<uint64_t>& out) {
  // Most frames nothing ended: no need to wait for the queue then.
  if (!endedWaiting_.load(std::memory_order_acquire)) return;
  std::lock_guard queue(queueMutex_);
  out.insert(out.end(), ended_.begin(), ended_.end());
  ended_.clear();
  endedWaiting_.store(false, std::memory_order_relaxed);
}

VoiceMixer::Levels VoiceMixer::levels() const {
  std::lock_guard queue(queueMutex_);
  return levels_;
}

void VoiceMixer::apply(const Command& c) {
  if (c.op == Op::Start) {
    Voice v;
    v.params = c.voice;
    v.gainL = c.voice.left;
    v.gainR = c.voice.right;
    // One voice at a time reads a stream: a second is refused (it ends at its first mix).
    v.refused = c.voice.clip->streamed() && !c.voice.clip->stream->claim();
    voices_.push_back(v);
    return;
  }
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.params.id == c.voice.id; });
  if (it == voices_.end()) return;
  switch (c.op) {
    case Op::Stop: it->stopping = true; break;
    case Op::Pause: it->paused = true; break;
    case Op::Resume: it->paused = false; break;
    case Op::Gains:
      it->params.left = c.voice.left;
      it->params.right = c.voice.right;
      it->params.pitch = c.voice.pitch;
      break;
    case Op::Start: break;
  }
}

template <bool Mix>
bool VoiceMixer::mixVoice(Voice& v, float* out, int frames) {
  const SoundClip& clip = *v.params.clip;
  if (v.refused) return true;
  if (clip.streamed()) {
    // Only as far as the ring holds: past that the voice waits (silent) for the filler, and a
    // voice fading out that cannot go on simply ends.
    const double step = static_cast<double>(clip.sampleRate) * v.params.pitch / rate_.load(std::memory_order_relaxed);
    const int held = streamedFrames(clip, v.cursor, step, frames);
    const bool ended = mixVoiceFrom<Mix>(v, StreamSamples{clip.stream.get()}, out, held);
    clip.stream->consumedTo(static_cast<uint64_t>(v.cursor) * static_cast<uint64_t>(clip.channels));
    return ended || (held < frames && v.stopping);
  }
  if (Mix && clip.sixteenBit()) return mixVoiceFrom<Mix>(v, clip.pcm16.data(), out, frames);
  return mixVoiceFrom<Mix>(v, clip.samples.data(), out, frames);
}

template <bool Mix, class Sample>
bool VoiceMixer::mixVoiceFrom(Voice& v, Sample s, float* out, int frames) {
  const SoundClip& clip = *v.params.clip;
  const std::size_t n = playedFrames(clip, v.params.loop);
  const bool stereo = clip.channels == 2;
  const bool silent = v.stopping || v.paused;
  const float targetL = silent ? 0.0f : v.params.left;
  const float targetR = silent ? 0.0f : v.params.right;
  const int rate = rate_.load(std::memory_order_relaxed);
  const float maxStep = 1.0f / std::max(1.0f, kRampSeconds * static_cast<float>(rate));
  const double step = static_cast<double>(clip.sampleRate) * v.params.pitch / rate;
  const double length = static_cast<double>(n);

  for (int i = 0; i < frames; ++i) {
    v.gainL = slew(v.gainL, targetL, maxStep);
    v.gainR = slew(v.gainR, targetR, maxStep);
    if (silent && v.gainL == 0.0f && v.gainR == 0.0f) return v.stopping;  // a paused voice holds
    if (v.cursor >= length) {
      if (!v.params.loop) return true;
      v.cursor = std::fmod(v.cursor, length);
    }
    if (v.gainL == targetL && v.gainR == targetR) {
      // Whole frames before the pair (i0, i0 + 1) would reach past the last frame.
      const double room = (length - 1.0 - v.cursor) / step;
      const int run = room >= 1.0 ? static_cast<int>(std::min<double>(room, frames - i)) : 0;
      if (run > 0) {
        if constexpr (!Mix)
          v.cursor = addRepeatedly(v.cursor, step, run);
        else if (stereo)
          mixSteady<2>(s, v.cursor, step, v.gainL, v.gainR, out + 2 * i, run);
        else
          mixSteady<1>(s, v.cursor, step, v.gainL, v.gainR, out + 2 * i, run);
        i += run - 1;
        continue;
      }
    }
    if constexpr (!Mix) {
      v.cursor += step;
      continue;
    }
    const std::size_t i0 = static_cast<std::size_t>(v.cursor);
    const std::size_t i1 = i0 + 1 < n ? i0 + 1 : (v.params.loop ? 0 : n);
    const float frac = static_cast<float>(v.cursor - static_cast<double>(i0));
    float l;
    float r;
    if (stereo) {
      const float aL = sampleAt(s, 2 * i0), aR = sampleAt(s, 2 * i0 + 1);
      const float bL = i1 < n ? sampleAt(s, 2 * i1) : 0.0f, bR = i1 < n ? sampleAt(s, 2 * i1 + 1) : 0.0f;
      l = aL + (bL - aL) * frac;
      r = aR + (bR - aR) * frac;
    } else {
      const float a = sampleAt(s, i0);
      const float b = i1 < n ? sampleAt(s, i1) : 0.0f;
      l = r = a + (b - a) * frac;
    }
    out[2 * i] += l * v.gainL;
    out[2 * i + 1] += r * v.gainR;
    v.cursor += step;
  }
  return v.stopping && v.gainL == 0.0f && v.gainR == 0.0f;
}

bool VoiceMixer::coast(Voice& v, int frames) {
  // A streamed voice's reading must tell its stream how far it got.
  if (v.params.clip->streamed()) return false;
  if (v.stopping || v.paused || v.gainL != v.params.left || v.gainR != v.params.right) return false;
  if (static_cast<double>(v.owed + frames) > v.coastRoom) return false;
  v.owed += frames;
  return true;
}

// A frame at the voice's gains adds the step frames times (addRepeatedly does it exactly, and
// two runs of it are one of their sum) as long as mixVoice finds at least frames whole steps
// left before the last pair of the clip. How many are left is known from the cursor now: one
// fewer per step, give or take the rounding of each add, which is below 2^-52 of the clip's
// length per step; 4 more steps of slack cover that and the division's own rounding.
void VoiceMixer::settle(Voice& v) const {
  const double step =
      static_cast<double>(v.params.clip->sampleRate) * v.params.pitch / rate_.load(std::memory_order_relaxed);
  if (v.owed > 0) {
    v.cursor = addRepeatedly(v.cursor, step, v.owed);
    v.owed = 0;
  }
  v.coastRoom = 0.0;
  const double length = static_cast<double>(v.params.clip->frames());
  if (!(step > 0.0) || !std::isfinite(step) || !(v.cursor >= 0.0) || v.cursor >= length) return;
  const double left = (length - 1.0 - v.cursor) / step;
  const double drift = left * length * 0x1p-52 / step;
  v.coastRoom = std::max(0.0, left - drift - 4.0);
}

void VoiceMixer::settleAll() {
  for (Voice& v : voices_) settle(v);
}

void VoiceMixer::takeCommands() {
  {
    std::lock_guard queue(queueMutex_);
    taking_.swap(queue_);
  }
  for (const Command& c : taking_) apply(c);
  taking_.clear();
}

void VoiceMixer::dropEndedNow() {
  if (endedNow_.empty()) return;
  std::erase_if(voices_, [&](const Voice& v) {
    return std::find(endedNow_.begin(), endedNow_.end(), v.params.id) != endedNow_.end();
  });
}

void VoiceMixer::skip(int frames) {
  if (frames <= 0) return;
  std::lock_guard render(renderMutex_);
  // Skipping runs on the game's own thread (the silent output calls it from its update), where
  // nothing pushes while it runs: one hold of the queue serves both the commands and the ended.
  std::lock_guard queue(queueMutex_);
  taking_.swap(queue_);
  // A command may change a voice's pitch, and so its step: what it owes is added first.
  if (!taking_.empty()) settleAll();
  for (const Command& c : taking_) apply(c);
  taking_.clear();
  endedNow_.clear();
  for (Voice& v : voices_) {
    if (coast(v, frames)) continue;
    settle(v);
    if (mixVoice<false>(v, nullptr, frames))
      endedNow_.push_back(v.params.id);
    else
      settle(v);
  }
  dropEndedNow();
  // Nothing went through the limiter: should mixing resume, it starts from silence.
  if (!limiterClear_) {
    limiter_.reset();
    limiterClear_ = true;
  }
  ended_.insert(ended_.end(), endedNow_.begin(), endedNow_.end());
  if (!endedNow_.empty()) endedWaiting_.store(true, std::memory_order_release);
  levels_ = {0.0f, 0.0f, frames};
}

void VoiceMixer::render(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
  std::lock_guard render(renderMutex_);
  // Mixing reads every voice's cursor as the frames skipped so far left it.
  settleAll();
  for (Voice& v : voices_) v.coastRoom = 0.0;
  takeCommands();
  limiterClear_ = false;

  endedNow_.clear();
  if (voices_.empty()) {
    // No voice: the block is silence (most of a game's frames), so there is nothing to mix,
    // and unless the limiter still holds a tail of earlier sound the levels are known too.
    if (!limiter_.processSilence(out, frames)) {
      std::lock_guard queue(queueMutex_);
      levels_ = {0.0f, 0.0f, frames};
      return;
    }
  } else {
    for (Voice& v : voices_)
      if (mixVoice<true>(v, out, frames)) endedNow_.push_back(v.params.id);
    dropEndedNow();
    limiter_.process(out, frames);
  }
  // Per-channel partial sums keep the loop free of one long chain of dependent adds.
  float peak = 0.0f;
  float sumL = 0.0f;
  float sumR = 0.0f;
  const std::size_t count = 2 * static_cast<std::size_t>(frames);
  for (std::size_t i = 0; i < count; i += 2) {
    const float l = std::min(std::max(out[i], -1.0f), 1.0f);
    const float r = std::min(std::max(out[i + 1], -1.0f), 1.0f);
    out[i] = l;
    out[i + 1] = r;
    peak = std::max(peak, std::max(std::fabs(l), std::fabs(r)));
    sumL += l * l;
    sumR += r * r;
  }
  const double sum = static_cast<double>(sumL) + sumR;

  std::lock_guard queue(queueMutex_);
  ended_.insert(ended_.end(), endedNow_.begin(), endedNow_.end());
  if (!endedNow_.empty()) endedWaiting_.store(true, std::memory_order_release);
  levels_ = {peak, static_cast<float>(std::sqrt(sum / static_cast<double>(count))), frames};
}

}  // namespace engine
