/*
 * Keeps a world-thread list of playing voices, live_, beside the VoiceMixer that makes their
 * samples. A play call checks the clip, makes room, works out the gains and hands a start to
 * voices_; the entry then joins the back of live_, so the front is the oldest. At the end of a
 * frame ended voices are dropped, sources and listener are read and changed gains are sent before
 * the output is updated, so a pull made there hears this frame's positions. Records hold gains
 * without bus and master volume, which are multiplied in on the way to voices_.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullOutput.h"
#include "engine/audio/SoundClip.h"

namespace engine {

namespace {

// NaN is tested first because std::clamp would pass it through. It counts as silence here, while
// 1.7 becomes 1.
float clampVolume(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

float clampPitch(float p) {
  return std::isnan(p) ? 1.0f : std::clamp(p, AudioSource::kMinPitch, AudioSource::kMaxPitch);
}

// A NaN blend becomes 0, which readSource treats as a sound without a position.
float clampBlend(float b) { return std::isnan(b) ? 0.0f : std::clamp(b, 0.0f, 1.0f); }

int checkedRate(int sampleRate) {
  if (sampleRate < 8000 || sampleRate > 384000)
    throw std::invalid_argument("Mixer: sample rate " + std::to_string(sampleRate) +
                                " is outside 8000 to 384000 frames per second; 48000 suits every device");
  return sampleRate;
}

}  // namespace

// requestedRate_ is declared before voices_, so it is checked first and a bad rate throws before
// the voices are built.
Mixer::Mixer(World& world, int sampleRate)
    : world_(world), requestedRate_(checkedRate(sampleRate)), voices_(requestedRate_) {
  auto null = std::make_unique<NullOutput>();
  // The result can be ignored: checkedRate accepts the same range as NullOutput, and two channels
  // and a pull are given.
  null->open(requestedRate_, 2, [this](float* out, int frames) { render(out, frames); });
  output_ = std::move(null);
}

Mixer::~Mixer() {
  // The device's thread must stop calling render before the voices go.
  if (output_) output_->close();
}

// ---------------------------------------------------------------- output

bool Mixer::openOutput(std::unique_ptr<AudioOutput> output) {
  // The old output must stop pulling before the rate changes under it.
  if (output_) output_->close();
  // An earlier output may have left voices_ at its own rate, so each attempt starts again from the
  // requested one.
  voices_.setSampleRate(requestedRate_);
  auto pull = [this](float* out, int frames) { render(out, frames); };
  if (output && output->open(requestedRate_, 2, pull)) {
    // An output may open at another rate than asked. With 48000 requested and 44100 reported,
    // voices_ has to mix for 44100 or sounds would play too slowly.
    if (const int got = output->sampleRate(); got > 0 && got != requestedRate_) voices_.setSampleRate(got);
    output_ = std::move(output);
    return true;
  }
  const std::string name = output ? std::string(output->name()) : std::string("(none)");
  const std::string reason = output ? output->lastError() : std::string("no output was given");
  world_.log().warning("audio: the output \"" + name + "\" could not be opened (" + reason +
                       "); the game plays silently");
  auto null = std::make_unique<NullOutput>();
  // voices_ is already back at requestedRate_, so this output pulls at the rate the voices are
  // mixed for.
  null->open(requestedRate_, 2, pull);
  output_ = std::move(null);
  applyMixing();
  return false;
}

void Mixer::setMixing(bool on) {
  mixing_ = on;
  applyMixing();
}

void Mixer::applyMixing() {
  // For a device output the cast gives null and nothing is changed; mixing_ still remembers the
  // choice.
  auto* null = dynamic_cast<NullOutput*>(output_.get());
  if (!null) return;
  if (mixing_)
    null->setSkip(nullptr);
  else
    null->setSkip([this](int frames) { voices_.skip(frames); });
}

// ---------------------------------------------------------------- playing

bool Mixer::playable(const SoundClip& clip) {
  const std::string problem = clip.problem();
  if (problem.empty()) return true;
  // insert reports true only the first time this address is seen, which limits the log to one
  // warning until releaseClip forgets the clip.
  if (warnedClips_.insert(&clip).second)
    world_.log().warning("audio: the sound \"" + clip.name + "\" cannot be played: " + problem);
  return false;
}

bool Mixer::makeRoom() {
  if (static_cast<int>(live_.size()) < maxVoices_) return true;
  // live_ is in start order, so the first one-shot found is the oldest. A source's main voice is
  // never given up here.
  auto oldest = std::find_if(live_.begin(), live_.end(), [](const Live& l) { return l.record.oneShot; });
  if (oldest != live_.end()) {
    voices_.stop(oldest->record.voiceId);
    live_.erase(oldest);
    return true;
  }
  if (!warnedFull_) {
    warnedFull_ = true;
    world_.log().warning("audio: all " + std::to_string(maxVoices_) +
                         " voices are held by looping sounds, so new sounds are dropped; stop a loop or "
                         "raise Mixer::setMaxVoices");
  }
  return false;
}

uint64_t Mixer::playClipAtPoint(const SoundClip& clip, const glm::vec3& worldPosition, float volume) {
  if (!playable(clip)) return 0;
  Live live;
  live.clip = &clip;
  live.record.clipName = clip.name;
  live.record.position = worldPosition;
  live.record.volume = clampVolume(volume);
  live.record.oneShot = true;
  live.spatialBlend = 1.0f;
  // The range is copied, so changing pointRange later leaves this voice as it is. With source left
  // null, the frame update also never moves it.
  live.range = pointRange;
  return startVoice(std::move(live));
}

uint64_t Mixer::playFromSource(AudioSource& source, const SoundClip& clip, bool oneShot, float volumeScale) {
  if (!playable(clip)) return 0;
  Live live;
  live.source = &source;
  live.clip = &clip;
  live.scale = clampVolume(volumeScale);
  live.record.clipName = clip.name;
  live.record.sourceName = source.gameObject().name();
  live.record.oneShot = oneShot;
  // A one-shot ignores the source's loop flag; otherwise it could play on without end after its
  // source is gone.
  live.record.loop = !oneShot && source.loop;
  // Needs live.scale to be set already, since the volume read from the source is multiplied by it.
  readSource(live);
  return startVoice(std::move(live));
}

uint64_t Mixer::startVoice(Live live) {
  // Room is made before an id is taken, so a dropped sound uses up no id and leaves no history.
  if (!makeRoom()) return 0;
  live.record.voiceId = nextId_++;
  live.record.gameTime = world_.time().scaledTime;
  live.record.frame = world_.time().frameCount;
  // One search of the scene for the listener serves the warning and the gains.
  AudioListener* heard = listener();
  if (live.spatialBlend > 0.0f && !heard && !warnedNoListener_) {
    warnedNoListener_ = true;
    world_.log().warning("audio: no shown, enabled AudioListener; positioned sounds are heard from the world "
                         "origin facing +Z. Put an AudioListener on the main camera");
  }
  // Gains come before the push because the history keeps its own record of how the voice started.
  refreshGains(live, poseOf(heard));
  history_.push(live.record);

  // With a recorded left gain of 0.5, a bus at 0.8 and a master of 0.5, the voice starts at 0.2.
  const float bus = busVolume(live.record.bus) * master_;
  VoiceMixer::Start start;
  start.id = live.record.voiceId;
  start.clip = live.clip;
  start.left = live.record.left * bus;
  start.right = live.record.right * bus;
  start.pitch = live.pitch;
  start.loop = live.record.loop;
  voices_.start(start);
  // Remembering what the start carried keeps the next sendGains from repeating the same values.
  live.sentLeft = start.left;
  live.sentRight = start.right;
  live.sentPitch = start.pitch;
  live_.push_back(std::move(live));
  return start.id;
}

void Mixer::stop(uint64_t voiceId) {
  auto it = find(voiceId);
  if (it == live_.end()) return;
  voices_.stop(voiceId);
  // The entry goes at once, so isActive answers false even while the fade is still being rendered.
  live_.erase(it);
}

void Mixer::setPaused(uint64_t voiceId, bool paused) {
  auto it = find(voiceId);
  if (it == live_.end() || it->record.paused == paused) return;
  it->record.paused = paused;
  voices_.setPaused(voiceId, paused);
}

bool Mixer::isActive(uint64_t voiceId) const { return voiceId != 0 && find(voiceId) != live_.end(); }

bool Mixer::isPaused(uint64_t voiceId) const {
  auto it = find(voiceId);
  return it != live_.end() && it->record.paused;
}

void Mixer::releaseClip(const SoundClip& clip) {
  voices_.releaseClip(clip);
  std::erase_if(live_, [&](const Live& l) { return l.clip == &clip; });
  // A later clip may be created at the same address and must get its own warning.
  warnedClips_.erase(&clip);
}

void Mixer::stopAll() {
  voices_.stopAll();
  live_.clear();
}

// ---------------------------------------------------------------- volumes

void Mixer::setMasterVolume(float volume) { master_ = clampVolume(volume); }

// Only stores the value; playing voices get it at the next frame end through sendGains. bus
// indexes the array unchecked, so it must be below kAudioBusCount.
void Mixer::setBusVolume(AudioBus bus, float volume) {
  busVolumes_[static_cast<std::size_t>(bus)] = clampVolume(volume);
}

void Mixer::setMaxVoices(int count) {
  maxVoices_ = std::max(count, 1);
  // A new limit is a new situation, so a full mixer may warn once more.
  warnedFull_ = false;
}

// ---------------------------------------------------------------- what played

std::vector<VoiceRecord> Mixer::activeVoices() const {
  std::vector<VoiceRecord> out;
  out.reserve(live_.size());
  for (const Live& l : live_) out.push_back(l.record);
  return out;
}

AudioListener* Mixer::listener() const {
  // The scene's listeners are drawn from its components when that list changes, in object
  // order, as a search of the objects finds them; which one hears is decided each time, as
  // showing, hiding and enabling change nothing in the list.
  if (listenersVersion_ != world_.componentListVersion()) {
    listenersVersion_ = world_.componentListVersion();
    listeners_.clear();
    for (Component* c : world_.allComponents())
      if (auto* l = dynamic_cast<AudioListener*>(c)) listeners_.push_back(l);
    // The stable sort keeps listeners on the same object in component order. The first usable one
    // wins, so the lowest object id is heard.
    std::stable_sort(listeners_.begin(), listeners_.end(), [](const AudioListener* a, const AudioListener* b) {
      return a->gameObject().id() < b->gameObject().id();
    });
  }
  for (AudioListener* l : listeners_)
    if (!l->isDestroyed() && l->enabled && l->gameObject().activeInHierarchy()) return l;
  return nullptr;
}

ListenerPose Mixer::listenerPose() const { return poseOf(listener()); }

ListenerPose Mixer::poseOf(const AudioListener* l) {
  ListenerPose pose;
  if (l) {
    pose.position = l->transform().position();
    pose.right = l->transform().right();
  }
  return pose;
}

ListenerPose Mixer::framePose() {
  const AudioListener* l = listener();
  // Without a listener this holds every time, and poseOf simply returns the default pose.
  if (!l || l != posedOf_ || !l->transform().unchangedSince(posedAt_)) {
    posed_ = poseOf(l);
    posedOf_ = l;
    posedAt_ = world_.transformChanges();
  }
  return posed_;
}

// ---------------------------------------------------------------- the frame

std::vector<Mixer::Live>::iterator Mixer::find(uint64_t voiceId) {
  return std::find_if(live_.begin(), live_.end(), [&](const Live& l) { return l.record.voiceId == voiceId; });
}

std::vector<Mixer::Live>::const_iterator Mixer::find(uint64_t voiceId) const {
  return std::find_if(live_.begin(), live_.end(), [&](const Live& l) { return l.record.voiceId == voiceId; });
}

// live.source must not be null. Clearing the position at blend 0 makes refreshGains use a gain of
// 1 in both channels.
void Mixer::readSource(Live& live) const {
  const AudioSource& s = *live.source;
  live.spatialBlend = clampBlend(s.spatialBlend);
  live.range = {s.minDistance, s.maxDistance};
  live.pitch = clampPitch(s.pitch);
  live.record.volume = clampVolume(s.volume) * live.scale;
  live.record.bus = s.bus;
  if (live.spatialBlend > 0.0f)
    live.record.position = s.transform().position();
  else
    live.record.position.reset();
}

namespace {
template <class T>
bool sameBits(const T& a, const T& b) {
  // Comparing bits lets an unchanged NaN match itself, which == would not. T must have no padding;
  // the uses here are floats and glm::vec3.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// Most frames neither the listener nor a voice moves: the gain of the same inputs, bit for bit,
// is the one worked out before.
void Mixer::refreshGains(Live& live, const ListenerPose& listener) {
  StereoGain g{1.0f, 1.0f};
  if (live.record.position) {
    Live::GainMemo& m = live.memo;
    if (!m.valid || !sameBits(m.listener.position, listener.position) || !sameBits(m.listener.right, listener.right) ||
        !sameBits(m.position, *live.record.position) || !sameBits(m.spatialBlend, live.spatialBlend) ||
        !sameBits(m.range.minDistance, live.range.minDistance) ||
        !sameBits(m.range.maxDistance, live.range.maxDistance)) {
      // The memo holds the gain before volume, so a volume change alone does not repeat the
      // spatial work.
      m = {true, listener, *live.record.position, live.spatialBlend, live.range,
           spatialGain(listener, *live.record.position, live.spatialBlend, live.range)};
    }
    g = m.gain;
  }
  live.record.left = g.left * live.record.volume;
  live.record.right = g.right * live.record.volume;
}

void Mixer::sendGains(Live& live) {
  const float bus = busVolume(live.record.bus) * master_;
  const float left = live.record.left * bus;
  const float right = live.record.right * bus;
  constexpr float kAudible = 1e-4f;  // -80 dB: smaller changes are not worth a command
  // The comparison is with the last values sent, not last frame's, so slow drift adds up. At
  // 0.00004 a frame, the third frame reaches 0.00012 and is sent.
  if (std::fabs(left - live.sentLeft) < kAudible && std::fabs(right - live.sentRight) < kAudible &&
      live.pitch == live.sentPitch)
    return;
  voices_.setGains(live.record.voiceId, left, right, live.pitch);
  live.sentLeft = left;
  live.sentRight = right;
  live.sentPitch = live.pitch;
}

void Mixer::dropEnded() {
  ended_.clear();
  voices_.takeEnded(ended_);
  if (ended_.empty()) return;
  std::erase_if(live_, [&](const Live& l) {
    return std::find(ended_.begin(), ended_.end(), l.record.voiceId) != ended_.end();
  });
}

void Mixer::updateVoices() {
  // Finding the listener searches the scene; with nothing playing there is nothing to hear.
  if (live_.empty()) return;
  const ListenerPose pose = framePose();
  for (auto it = live_.begin(); it != live_.end();) {
    Live& l = *it;
    // A main voice ends with its source. A one-shot only lets go of it and keeps the position,
    // volume and pitch last read.
    if (l.source && !l.source->isActiveAndEnabled()) {
      if (!l.record.oneShot) {
        voices_.stop(l.record.voiceId);
        it = live_.erase(it);
        continue;
      }
      l.source = nullptr;  // a one-shot plays on where its source last was
    }
    if (l.source) readSource(l);
    refreshGains(l, pose);
    sendGains(l);
    ++it;
  }
}

void Mixer::onPhase(World& world, FramePhase phase) {
  if (phase != FramePhase::EndOfFrame) return;
  dropEnded();
  updateVoices();
  // Unscaled time is passed so that slowed game time does not slow the sound.
  output_->update(world.time().unscaledDeltaTime);
  // Voices that ended in this frame's pull are gone by the time the game looks again.
  dropEnded();
}

// Entries must let go of the object's sources here, because updateVoices would otherwise follow a
// dangling pointer. One object can own several voices, so the loop runs through them all.
void Mixer::onObjectDestroyed(World&, GameObject& object) {
  for (auto it = live_.begin(); it != live_.end();) {
    if (!it->source || &it->source->gameObject() != &object) {
      ++it;
      continue;
    }
    if (!it->record.oneShot) {
      voices_.stop(it->record.voiceId);
      it = live_.erase(it);
      continue;
    }
    it->source = nullptr;
    ++it;
  }
}

}  // namespace engine
