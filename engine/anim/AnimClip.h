#pragma once
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/KeyTrack.h"
#include "engine/core/Messages.h"

namespace engine {

class JsonCursor;
class Skeleton;

// One animation: bone rotation tracks (and the root's translation), root motion, float curves
// by parameter name and events, over length seconds, looping or not. Made by AnimLibrary from a
// *.clip.json file; read-only afterwards and shared by every state that plays it.
class AnimClip {
 public:
  struct Event {
    float time = 0.0f;  // seconds, in [0, length]
    std::string message;
    MessageArg arg;
  };
  struct Curve {
    std::string parameter;  // a float parameter of the controller that plays the clip
    KeyTrack<float> keys;
  };

  // Reads a clip document for skeleton; event messages must be accepted (with their argument)
  // by one of tables. Throws AssetError.
  static AnimClip parse(std::string name, const JsonCursor& root, const Skeleton& skeleton,
                        std::span<const MessageTable* const> tables);

  const std::string& name() const { return name_; }
  const Skeleton& skeleton() const { return *skeleton_; }
  float length() const { return length_; }
  bool loop() const { return loop_; }

  // The bone's rotation track (quaternions as x, y, z, w); nullptr when the bone keeps its rest
  // rotation. bone must be below skeleton().boneCount().
  const KeyTrack<glm::vec4>* rotationTrack(std::size_t bone) const;
  // The root bone's translation track; nullptr when the root keeps its rest offset.
  const KeyTrack<glm::vec3>* rootTranslation() const { return hasRootTranslation_ ? &rootTranslation_ : nullptr; }

  std::span<const Curve> curves() const { return curves_; }
  float sampleCurve(std::size_t curve, float time) const { return curves_[curve].keys.sample(time, loop_, length_); }
  // Events in time order (same-time events in file order).
  std::span<const Event> events() const { return events_; }
  bool hasRootMotion() const { return hasRootMotion_; }

  // Playback time (seconds since the clip started, counting on through loops) to clip time in
  // [0, length]: wrapped for a loop, clamped for a one-shot.
  float clipTime(double playbackTime) const {
    if (!(playbackTime > 0.0)) return 0.0f;
    if (!loop_) return playbackTime >= length_ ? length_ : static_cast<float>(playbackTime);
    const double L = length_;
    // The first two laps need no division: below L the remainder is the time itself, and in
    // [L, 2L) the subtraction is exact, so both agree with fmod to the bit.
    if (playbackTime < L) return static_cast<float>(playbackTime);
    if (playbackTime < 2.0 * L) return static_cast<float>(playbackTime - L);
    return static_cast<float>(std::fmod(playbackTime, L));
  }
  // Root motion from playback time `from` to `to` (from <= to): the displacement in the model
  // frame the character had at `from` (metres) and the turn about +Y (radians). A loop adds
  // one lap's motion per wrap; a one-shot moves only within [0, length].
  void rootMotion(double from, double to, glm::vec3& offset, float& yaw) const;
  // The root motion sampled at one clip time. A caller stepping the same clip on through
  // time passes the same memo each step: where a step starts at the clip time the last one
  // ended, the sample is taken from it instead of again (the same values exactly).
  struct RootSample {
    const AnimClip* clip = nullptr;
    uint32_t timeBits = 0;  // the clip time's bits: equal bits, equal samples
    glm::vec3 offset{0.0f};
    float yaw = 0.0f;
  };
  void rootMotion(double from, double to, glm::vec3& offset, float& yaw, RootSample& memo) const;
  // Appends the events whose playback times lie in (from, to], or [from, to] with includeFrom,
  // in playback order. A loop fires its events on every lap.
  void collectEvents(double from, double to, bool includeFrom, std::vector<const Event*>& out) const;

 private:
  // The parts of a clip document, read in this order by parse.
  void readTracks(const JsonCursor& tracks, Interpolation defaultInterp);
  void readRootMotion(const JsonCursor& keys, Interpolation interp);
  void readCurves(const JsonCursor& curves, Interpolation interp);
  void readEvents(const JsonCursor& events, std::span<const MessageTable* const> tables);
  void rootSegment(float a, float b, glm::vec3& offset, float& yaw, RootSample* memo) const;
  void rootMotionFrom(double from, double to, glm::vec3& offset, float& yaw, RootSample* memo) const;

  std::string name_;
  const Skeleton* skeleton_ = nullptr;
  float length_ = 1.0f;
  bool loop_ = false;
  std::vector<int> rotationTrackOfBone_;  // index into rotationTracks_, -1 for none
  std::vector<KeyTrack<glm::vec4>> rotationTracks_;
  KeyTrack<glm::vec3> rootTranslation_;
  bool hasRootTranslation_ = false;
  KeyTrack<glm::vec3> rootMotionOffset_;
  KeyTrack<float> rootMotionYaw_;  // radians
  bool hasRootMotion_ = false;
  bool rootTurns_ = false;  // some root motion key has a yaw: without one the turn is 0 throughout
  std::vector<Curve> curves_;
  std::vector<Event> events_;
};

}  // namespace engine
