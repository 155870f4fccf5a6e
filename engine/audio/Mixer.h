#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/SoundHistory.h"
#include "engine/audio/SpatialGain.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/audio/VoiceRecord.h"
#include "engine/core/World.h"

namespace engine {

class AudioListener;
class AudioSource;
struct SoundClip;

// The world's sound: starts voices for audio players and sounds at a point, hears them from the
// scene's AudioListener, and feeds its output. Add one per world:
//   world.addSystem(std::make_unique<engine::Mixer>(world));
// It starts on a NullOutput (headless); openOutput puts a device in its place.
//
// At the end of every frame it ends the main voices of hidden or destroyed sources, moves
// voices that follow their source, recomputes every voice's gains from the listener, and lets
// the output advance (NullOutput pulls that frame's real time of sound then and there).
//
// Gains: a positioned voice is panned with equal power by the listener's right axis and
// attenuated by distance (see SpatialGain.h); then its bus volume and the master volume apply.
// A mono clip sounds in both channels by those gains; a stereo clip keeps its channels apart,
// the gains acting as a balance.
// The mixed sum passes a look-ahead limiter with a -1 dBFS ceiling (1 ms of delay, 0.1 s
// release), so the output never clips however many voices play.
//
// Threads: render() is called by the output on its own thread; every other function belongs
// to the world's thread.
class Mixer : public WorldSystem {
 public:
  static constexpr int kDefaultSampleRate = 48000;
  static constexpr int kDefaultMaxVoices = 64;

  // Throws std::invalid_argument when sampleRate is outside [8000, 384000].
  explicit Mixer(World& world, int sampleRate = kDefaultSampleRate);
  ~Mixer() override;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // --- Output ---
  // Closes the current output and opens this one at the mixer's rate, in stereo. When it cannot
  // open (or is null), logs one warning with its name and the reason, goes on with a
  // NullOutput so the game plays silently, and returns false. Voices carry on across the
  // switch.
  bool openOutput(std::unique_ptr<AudioOutput> output);
  AudioOutput& output() const { return *output_; }
  // Frames per second of the output now open.
  int sampleRate() const { return voices_.sampleRate(); }
  // Mixes the next frames frames into interleaved stereo in [-1, 1]; the output's pull.
  void render(float* interleavedStereo, int frames) { voices_.render(interleavedStereo, frames); }
  // Off: on a NullOutput, the frames are not mixed but only passed over (see
  // VoiceMixer::skip): every voice starts, moves, fades and ends on the same frames, with the
  // same gains, history and ids, but no samples are made and lastLevels() reads silence. For
  // headless runs that nobody hears. On by default; a device output always mixes. Kept across
  // openOutput.
  void setMixing(bool on);
  bool mixing() const { return mixing_; }

  // --- Playing ---
  // Plays clip once at worldPosition (metres), fully positioned, at volume (clamped to [0, 1]),
  // with pointRange as its distances. Returns the voice id, or 0 when nothing started (an
  // unplayable clip, warned once per clip; every voice busy with looping sounds).
  uint64_t playClipAtPoint(const SoundClip& clip, const glm::vec3& worldPosition, float volume = 1.0f);
  // Distances of sounds at a point (default 1 m to 500 m).
  DistanceRange pointRange;

  // The audio player's side: starts clip on source (its main voice unless oneShot), reading
  // the source's fields now and at every frame end. volumeScale in [0, 1] multiplies the
  // source's volume. Returns the voice id or 0, as playClipAtPoint.
  uint64_t playFromSource(AudioSource& source, const SoundClip& clip, bool oneShot, float volumeScale);
  // Ends a voice with a short fade; unknown or ended ids are ignored.
  void stop(uint64_t voiceId);
  void setPaused(uint64_t voiceId, bool paused);
  // Started and not yet ended (paused voices included).
  bool isActive(uint64_t voiceId) const;
  bool isPaused(uint64_t voiceId) const;
  // Ends every voice of clip at once; call before destroying a clip that may still play.
  void releaseClip(const SoundClip& clip);
  // Ends every voice at once.
  void stopAll();

  // --- Volumes, each clamped to [0, 1], default 1 ---
  void setMasterVolume(float volume);
  float masterVolume() const { return master_; }
  void setBusVolume(AudioBus bus, float volume);
  float busVolume(AudioBus bus) const { return busVolumes_[static_cast<std::size_t>(bus)]; }
  // Voices playing at once, at least 1. A voice started when all are busy ends the oldest
  // non-looping one-shot to make room; if there is none, the new one does not start.
  void setMaxVoices(int count);
  int maxVoices() const { return maxVoices_; }

  // --- What played ---
  // Every voice started, oldest first, with its gains as it started (bounded; see SoundHistory).
  const SoundHistory& history() const { return history_; }
  void clearHistory() { history_.clear(); }
  // The voices started and not yet ended, oldest first, as they are now.
  std::vector<VoiceRecord> activeVoices() const;
  std::size_t activeVoiceCount() const { return live_.size(); }
  // Peak and RMS of the last block the output pulled.
  VoiceMixer::Levels lastLevels() const { return voices_.levels(); }
  // Where sounds are heard from now.
  ListenerPose listenerPose() const;

  void onPhase(World& world, FramePhase phase) override;
  bool runsIn(FramePhase phase) const override { return phase == FramePhase::EndOfFrame; }
  void onObjectDestroyed(World& world, GameObject& object) override;

 private:
  struct Live {
    VoiceRecord record;
    AudioSource* source = nullptr;  // followed while shown; nullptr for a fixed point
    const SoundClip* clip = nullptr;
    float scale = 1.0f;             // one-shot volume scale over the source's volume
    float spatialBlend = 1.0f;
    DistanceRange range;
    float pitch = 1.0f;
    float sentLeft = -1.0f;         // gains and pitch last given to the voice mixer
    float sentRight = -1.0f;
    float sentPitch = 1.0f;
    // The inputs of the spatial gain last worked out and its result (see refreshGains).
    struct GainMemo {
      bool valid = false;
      ListenerPose listener;
      glm::vec3 position{0.0f};
      float spatialBlend = 0.0f;
      DistanceRange range;
      StereoGain gain;
    } memo;
  };

  uint64_t startVoice(Live live);
  bool playable(const SoundClip& clip);
  bool makeRoom();
  void readSource(Live& live) const;
  void refreshGains(Live& live, const ListenerPose& listener);
  void sendGains(Live& live);
  void dropEnded();
  void updateVoices();
  std::vector<Live>::iterator find(uint64_t voiceId);
  std::vector<Live>::const_iterator find(uint64_t voiceId) const;
  AudioListener* listener() const;
  // Gives a NullOutput the skip that matches mixing_.
  void applyMixing();
  // Where l hears from; the world origin facing +Z for nullptr.
  static ListenerPose poseOf(const AudioListener* l);
  // listenerPose() at the frame end, worked out again only when the listener or its transform
  // changed since the last frame end.
  ListenerPose framePose();

  World& world_;
  int requestedRate_;
  VoiceMixer voices_;
  std::unique_ptr<AudioOutput> output_;
  SoundHistory history_;
  std::vector<Live> live_;
  std::vector<uint64_t> ended_;
  uint64_t nextId_ = 1;
  float master_ = 1.0f;
  std::array<float, kAudioBusCount> busVolumes_{1.0f, 1.0f, 1.0f};
  int maxVoices_ = kDefaultMaxVoices;
  std::set<const SoundClip*> warnedClips_;
  bool warnedNoListener_ = false;
  bool warnedFull_ = false;
  bool mixing_ = true;
  // Every AudioListener of the world in object order, as of componentListVersion().
  mutable std::vector<AudioListener*> listeners_;
  mutable uint64_t listenersVersion_ = ~uint64_t{0};
  // The pose framePose() last gave, the listener it was of and the world's transform count then.
  ListenerPose posed_;
  const AudioListener* posedOf_ = nullptr;
  uint64_t posedAt_ = 0;
};

}  // namespace engine
