// A clip document from any bytes, read against the game's humanoid skeleton and message
// tables: a clip that can be played for a while the way the animator plays it, or an
// AssetError.
#include <vector>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AssetError.h"
#include "engine/anim/JsonCursor.h"
#include "engine/anim/Skeleton.h"
#include "fuzz/FuzzAssets.h"
#include "fuzz/FuzzTarget.h"

namespace {

// Two seconds of playback in frame steps: events, curves, root motion and every bone's track.
void play(const engine::AnimClip& clip) {
  std::vector<const engine::AnimClip::Event*> events;
  engine::AnimClip::RootSample memo;
  constexpr double kStep = 1.0 / 60.0;
  for (int frame = 0; frame < 120; ++frame) {
    const double from = frame * kStep, to = from + kStep;
    events.clear();
    clip.collectEvents(from, to, frame == 0, events);
    glm::vec3 offset;
    float yaw;
    clip.rootMotion(from, to, offset, yaw, memo);
    const float t = clip.clipTime(to);
    for (std::size_t c = 0; c < clip.curves().size(); ++c) (void)clip.sampleCurve(c, t);
    for (std::size_t b = 0; b < clip.skeleton().boneCount(); ++b)
      if (const auto* track = clip.rotationTrack(b)) (void)track->sample(t, clip.loop(), clip.length());
    if (const auto* root = clip.rootTranslation()) (void)root->sample(t, clip.loop(), clip.length());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const engine::Skeleton& skeleton = fuzz::gameAnimations().requireSkeleton("humanoid");
  const std::string file = "fuzz.clip.json";
  try {
    const nlohmann::json doc = fuzz::parseDocument(data, size, file);
    engine::JsonCursor root(doc, file);
    root.expectObject({"skeleton", "length", "loop", "interpolation", "tracks", "rootMotion", "curves", "events"});
    play(engine::AnimClip::parse("fuzz", root, skeleton, fuzz::gameMessageTables()));
  } catch (const engine::AssetError&) {
  }
  return 0;
}
