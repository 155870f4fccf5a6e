/*
 * Reads a clip's JSON document into an AnimClip, then answers playback queries on it. parse sets
 * the skeleton, length and loop flag first, because the part readers check keys against them; the
 * first bad value ends the read with an error raised at its JSON position. Root motion and event
 * queries take playback times that keep counting through loops, and split them into laps of one
 * clip length. The times are doubles, reduced to float clip times only within a lap.
 */
#include "engine/anim/AnimClip.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/anim/JsonCursor.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/MathUtil.h"

namespace engine {

namespace {

// Laps one call may walk through; beyond this a frame is far longer than any sane clip.
constexpr int kMaxLapsPerStep = 4096;

// There is no return after fail, so this relies on fail throwing for an unknown name.
Interpolation readInterpolation(const JsonCursor& c) {
  std::string s = c.string();
  if (s == "linear") return Interpolation::Linear;
  if (s == "smooth") return Interpolation::Smooth;
  if (s == "step") return Interpolation::Step;
  c.fail("unknown interpolation \"" + s + "\" (use linear, smooth or step)");
}

// Reads an array of keys {"t": seconds, ...}; read(key) gives each key's value.
template <class V, class ReadValue>
void readKeys(const JsonCursor& arr, float length, KeyTrack<V>& track, ReadValue read) {
  std::size_t n = arr.arraySize();
  if (n == 0) arr.fail("a track needs at least one key");
  for (std::size_t i = 0; i < n; ++i) {
    JsonCursor k = arr.at(i);
    JsonCursor tc = k.at("t");
    float t = tc.number();
    // Both ends are allowed: a key may sit exactly at 0 or at the clip's length.
    if (t < 0.0f || t > length)
      tc.fail("key time " + std::to_string(t) + " is outside the clip [0, " + std::to_string(length) + "]");
    // Equal times are refused too: after keys at 0 and 0.5, a second key at 0.5 fails. The track
    // must arrive empty, or its old last time would be compared with the first new key.
    if (!track.times.empty() && !(t > track.times.back()))
      tc.fail("key times must increase strictly: " + std::to_string(t) + " follows " + std::to_string(track.times.back()));
    track.times.push_back(t);
    track.values.push_back(read(k));
  }
}

// Stores the scalar part last, although glm::quat's own constructor takes w first; readers of
// rotation tracks must keep to x, y, z, w.
glm::vec4 quatToVec4(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

// Sorting comes before unique, which removes only neighbouring duplicates, so a message declared
// by several tables is named once. Null tables are skipped.
std::string acceptedList(std::span<const MessageTable* const> tables) {
  std::vector<std::string> names;
  for (const MessageTable* t : tables)
    if (t)
      for (const MessageEntry& e : t->entries()) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none declared" : out;
}

// Returns at the first table that takes the message with this kind of argument. A table that knows
// the name with another kind does not end the search, since a later one may still accept it; the
// first such entry is kept only to give the more exact error.
void checkMessage(const JsonCursor& at, const std::string& message, ArgKind kind,
                  std::span<const MessageTable* const> tables) {
  const MessageEntry* known = nullptr;
  for (const MessageTable* t : tables) {
    if (!t) continue;
    if (t->accepts(message, kind)) return;
    if (!known) known = t->find(message);
  }
  if (known)
    at.fail("message \"" + message + "\" takes " + std::string(argKindName(known->kind)) + " argument, not " +
            std::string(argKindName(kind)));
  at.fail("no component accepts the message \"" + message + "\" (accepted: " + acceptedList(tables) + ")");
}

AnimClip::Event readEvent(const JsonCursor& e, float length, std::span<const MessageTable* const> tables) {
  e.expectObject({"t", "message", "float", "int", "string"});
  AnimClip::Event ev;
  JsonCursor tc = e.at("t");
  ev.time = tc.number();
  if (ev.time < 0.0f || ev.time > length)
    tc.fail("event time " + std::to_string(ev.time) + " is outside the clip [0, " + std::to_string(length) + "]");
  ev.message = e.at("message").string();
  // With none of the three present, the event keeps its default argument, and that kind is what
  // checkMessage tests.
  const int args = int(e.has("float")) + int(e.has("int")) + int(e.has("string"));
  if (args > 1) e.fail("an event carries at most one argument (float, int or string)");
  if (e.has("float")) ev.arg = MessageArg::ofFloat(e.at("float").number());
  if (e.has("int")) ev.arg = MessageArg::ofInt(e.at("int").integer());
  if (e.has("string")) {
    JsonCursor s = e.at("string");
    if (!s.node().is_string()) s.fail("expected a string");
    ev.arg = MessageArg::ofString(s.node().get<std::string>());
  }
  // Comes last because the argument's kind is known only once the argument has been read.
  checkMessage(e.at("message"), ev.message, ev.arg.kind, tables);
  return ev;
}

}  // namespace

AnimClip AnimClip::parse(std::string name, const JsonCursor& root, const Skeleton& skeleton,
                         std::span<const MessageTable* const> tables) {
  root.expectObject({"skeleton", "length", "loop", "interpolation", "tracks", "rootMotion", "curves", "events"});
  AnimClip c;
  c.name_ = std::move(name);
  c.skeleton_ = &skeleton;
  JsonCursor len = root.at("length");
  c.length_ = len.number();
  // Written as a negated comparison so that NaN is refused as well. The lap arithmetic later
  // divides by this length.
  if (!(c.length_ > 0.0f)) len.fail("a clip's length must be above 0 seconds, not " + std::to_string(c.length_));
  c.loop_ = root.booleanOr("loop", false);
  const Interpolation interp =
      root.has("interpolation") ? readInterpolation(root.at("interpolation")) : Interpolation::Linear;
  // Sized for the whole skeleton even when the clip has no tracks, so that rotationTrack can index
  // it with any valid bone.
  c.rotationTrackOfBone_.assign(skeleton.boneCount(), -1);
  if (root.has("tracks")) c.readTracks(root.at("tracks"), interp);
  if (root.has("rootMotion")) c.readRootMotion(root.at("rootMotion"), interp);
  if (root.has("curves")) c.readCurves(root.at("curves"), interp);
  if (root.has("events")) c.readEvents(root.at("events"), tables);
  return c;
}

void AnimClip::readTracks(const JsonCursor& tracks, Interpolation defaultInterp) {
  if (!tracks.node().is_object()) tracks.fail("expected an object of tracks by bone name");
  const Skeleton& skeleton = *skeleton_;
  for (auto it = tracks.node().begin(); it != tracks.node().end(); ++it) {
    JsonCursor t = tracks.at(it.key());
    const int bone = skeleton.findBone(it.key());
    if (bone < 0) t.fail("unknown bone \"" + it.key() + "\" in skeleton \"" + skeleton.name() + "\"");
    t.expectObject({"rotation", "translation", "interpolation"});
    // A bone's own interpolation overrides the clip's, for its rotation and translation keys
    // alike.
    const Interpolation interp = t.has("interpolation") ? readInterpolation(t.at("interpolation")) : defaultInterp;
    if (!t.has("rotation") && !t.has("translation")) t.fail("a track needs rotation or translation keys");
    if (t.has("rotation")) {
      KeyTrack<glm::vec4> track;
      track.interpolation = interp;
      readKeys(t.at("rotation"), length_, track, [](const JsonCursor& k) {
        k.expectObject({"t", "euler", "quat"});
        return quatToVec4(k.rotationKeys());
      });
      track.prepare(loop_, length_);
      // The size before the push is the index the new track will get: 0 for the first. Swapping
      // these two lines would make every entry one too high.
      rotationTrackOfBone_[static_cast<std::size_t>(bone)] = static_cast<int>(rotationTracks_.size());
      rotationTracks_.push_back(std::move(track));
    }
    if (t.has("translation")) {
      if (bone != 0)
        t.at("translation").fail("only the root bone \"" + skeleton.bone(0).name + "\" may carry translation keys");
      rootTranslation_.interpolation = interp;
      readKeys(t.at("translation"), length_, rootTranslation_, [](const JsonCursor& k) {
        k.expectObject({"t", "v"});
        return k.at("v").vec3();
      });
      rootTranslation_.prepare(loop_, length_);
      hasRootTranslation_ = true;
    }
  }
}

void AnimClip::readRootMotion(const JsonCursor& keys, Interpolation interp) {
  rootMotionOffset_.interpolation = interp;
  rootMotionYaw_.interpolation = interp;
  readKeys(keys, length_, rootMotionOffset_, [this](const JsonCursor& k) {
    k.expectObject({"t", "v", "yaw"});
    // readKeys calls this once per key, so the yaw values stay in step with the offset's times.
    // Degrees in the file become radians here, and a key without a yaw counts as 0.
    rootMotionYaw_.values.push_back(glm::radians(k.numberOr("yaw", 0.0f)));
    return k.at("v").vec3();
  });
  // The yaw track got only values above; it needs the offset's times before it is prepared.
  rootMotionYaw_.times = rootMotionOffset_.times;
  // Root motion accumulates over laps instead of cycling, so it is never sampled as a loop.
  rootMotionOffset_.prepare(false, length_);
  rootMotionYaw_.prepare(false, length_);
  hasRootMotion_ = true;
  // Lets rootSegment skip the yaw track and the rotation for clips that only travel.
  rootTurns_ = std::any_of(rootMotionYaw_.values.begin(), rootMotionYaw_.values.end(), [](float y) { return y != 0.0f; });
}

void AnimClip::readCurves(const JsonCursor& curves, Interpolation interp) {
  if (!curves.node().is_object()) curves.fail("expected an object of curves by parameter name");
  for (auto it = curves.node().begin(); it != curves.node().end(); ++it) {
    Curve cv;
    cv.parameter = it.key();
    cv.keys.interpolation = interp;
    readKeys(curves.at(it.key()), length_, cv.keys, [](const JsonCursor& k) {
      k.expectObject({"t", "v"});
      return k.at("v").number();
    });
    cv.keys.prepare(loop_, length_);
    curves_.push_back(std::move(cv));
  }
}

void AnimClip::readEvents(const JsonCursor& events, std::span<const MessageTable* const> tables) {
  for (std::size_t i = 0, n = events.arraySize(); i < n; ++i) events_.push_back(readEvent(events.at(i), length_, tables));
  // The stable sort keeps file order among events of equal time. collectEvents walks this order
  // within each lap to give playback order.
  std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
}

// The pointer leads into the clip's own storage, so it must not outlive the clip.
const KeyTrack<glm::vec4>* AnimClip::rotationTrack(std::size_t bone) const {
  int i = rotationTrackOfBone_[bone];
  return i < 0 ? nullptr : &rotationTracks_[static_cast<std::size_t>(i)];
}

// Motion between two clip times of the same lap, a before b. The sample at b is left in the memo
// for a following call that starts there. After a wrap the next segment starts at 0, whose bits
// differ from the length's, so it is sampled anew.
void AnimClip::rootSegment(float a, float b, glm::vec3& offset, float& yaw, RootSample* memo) const {
  if (!rootTurns_) {
    // A yaw track of zeros samples to 0 everywhere: the offset needs no turning.
    const glm::vec3 p0 = memo && memo->clip == this && memo->timeBits == std::bit_cast<uint32_t>(a)
                             ? memo->offset
                             : rootMotionOffset_.sample(a, false, length_);
    const glm::vec3 p1 = rootMotionOffset_.sample(b, false, length_);
    if (memo) *memo = {this, std::bit_cast<uint32_t>(b), p1, 0.0f};
    offset = p1 - p0;
    yaw = 0.0f;
    return;
  }
  glm::vec3 p0;
  float y0;
  if (memo && memo->clip == this && memo->timeBits == std::bit_cast<uint32_t>(a)) {
    p0 = memo->offset;
    y0 = memo->yaw;
  } else {
    p0 = rootMotionOffset_.sample(a, false, length_);
    y0 = rootMotionYaw_.sample(a, false, length_);
  }
  glm::vec3 p1 = rootMotionOffset_.sample(b, false, length_);
  float y1 = rootMotionYaw_.sample(b, false, length_);
  if (memo) *memo = {this, std::bit_cast<uint32_t>(b), p1, y1};
  // The keys' difference is in the clip's frame; turning it by -y0 expresses it in the frame the
  // character had at a. With y0 at 90 degrees, a move of (1, 0, 0) becomes (0, 0, 1).
  offset = engine::angleAxis(-y0, glm::vec3(0, 1, 0)) * (p1 - p0);
  yaw = y1 - y0;
}

void AnimClip::rootMotion(double from, double to, glm::vec3& offset, float& yaw) const {
  rootMotionFrom(from, to, offset, yaw, nullptr);
}

void AnimClip::rootMotion(double from, double to, glm::vec3& offset, float& yaw, RootSample& memo) const {
  rootMotionFrom(from, to, offset, yaw, &memo);
}

void AnimClip::rootMotionFrom(double from, double to, glm::vec3& offset, float& yaw, RootSample* memo) const {
  offset = glm::vec3(0.0f);
  yaw = 0.0f;
  if (!hasRootMotion_ || !(to > from)) return;
  const double L = length_;
  if (!loop_) {
    // Clamping drops whatever lies outside the clip: for a length of 2, a step from 1.8 to 2.5
    // moves only over 1.8 to 2, and later steps give zero.
    float a = static_cast<float>(std::clamp(from, 0.0, L));
    float b = static_cast<float>(std::clamp(to, 0.0, L));
    if (b > a) rootSegment(a, b, offset, yaw, memo);
    return;
  }
  double t = std::max(from, 0.0);
  for (int laps = 0; t < to && laps < kMaxLapsPerStep; ++laps) {
    // Below one lap the quotient rounds below 1 and below two laps below 2, so the first two
    // laps need no division (the floor of the quotient, to the bit).
    const double lap = t < L ? 0.0 : t < 2.0 * L ? 1.0 : std::floor(t / L);
    double lapStart = lap * L;
    // Each pass ends at the lap's end or at `to`. For a length of 2, going from 1.5 to 4.5 gives
    // the segments 1.5 to 2, 0 to 2 and 0 to 0.5.
    double segEnd = std::min(to, lapStart + L);
    glm::vec3 d;
    float dy;
    rootSegment(static_cast<float>(t - lapStart), static_cast<float>(segEnd - lapStart), d, dy, memo);
    // No turn yet (the first lap, or a clip that never turns): the lap's offset as it is.
    offset += yaw == 0.0f ? d : engine::angleAxis(yaw, glm::vec3(0, 1, 0)) * d;
    // Added after the offset, because d is in the frame at this segment's start and must be turned
    // only by the yaw of the segments before it.
    yaw += dy;
    t = segEnd;
  }
}

void AnimClip::collectEvents(double from, double to, bool includeFrom, std::vector<const Event*>& out) const {
  if (events_.empty() || to < from || (to == from && !includeFrom)) return;
  // The open start keeps an event on the boundary of two consecutive steps from firing in both. An
  // event at time 0 therefore needs includeFrom on the first step.
  auto inWindow = [&](double t) { return (t > from || (includeFrom && t >= from)) && t <= to; };
  if (!loop_) {
    for (const Event& e : events_)
      if (inWindow(e.time)) out.push_back(&e);
    return;
  }
  const double L = length_;
  // For a length of 2 and an event at 0.5, the window from 1.9 to 4.6 covers laps 0 to 2. The
  // event falls at 0.5, 2.5 and 4.5, and the last two are appended.
  double firstLap = std::floor(std::max(from, 0.0) / L);
  double lastLap = std::floor(to / L);
  int laps = 0;
  for (double lap = firstLap; lap <= lastLap && laps < kMaxLapsPerStep; lap += 1.0, ++laps)
    for (const Event& e : events_)
      if (inWindow(e.time + lap * L)) out.push_back(&e);
}

}  // namespace engine
