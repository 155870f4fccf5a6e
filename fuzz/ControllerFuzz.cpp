// A controller document from any bytes, read against the game's humanoid skeleton and clips:
// a controller that can run for a while the way the animator runs it, or an AssetError.
#include <vector>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimController.h"
#include "engine/anim/AssetError.h"
#include "engine/anim/ControllerPlayback.h"
#include "engine/anim/JsonCursor.h"
#include "fuzz/FuzzAssets.h"
#include "fuzz/FuzzTarget.h"

namespace {

// Three seconds of frames; every parameter is raised after the first second so that
// transitions on them are taken, their cross-fades run and their events fire.
void run(const engine::AnimController& controller) {
  engine::ControllerPlayback play;
  play.reset(&controller);
  std::vector<const engine::AnimClip::Event*> events;
  auto gather = [&](const engine::ControllerPlayback::StateTime& p, const engine::ControllerPlayback::LeafSet& leaves) {
    play.forLeaves(p, leaves, 1.0f, [&](const engine::AnimClip& clip, std::size_t, float) {
      clip.collectEvents(p.prev * clip.length(), p.time * clip.length(), p.fresh, events);
    });
  };
  for (int frame = 0; frame < 180; ++frame) {
    if (frame == 60) {
      for (engine::AnimController::Value& v : play.values()) v = {v.f + 1.0f, v.i + 1, !v.b};
    }
    play.advance(1.0f / 60.0f);
    events.clear();
    gather(play.current(), play.currentLeaves());
    if (play.fading()) gather(play.incoming(), play.incomingLeaves());
    play.markFired();
    play.finishFade();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const engine::AnimLibrary& library = fuzz::gameAnimations();
  const engine::Skeleton& skeleton = library.requireSkeleton("humanoid");
  const std::string file = "fuzz.controller.json";
  const engine::AnimController::ClipLookup findClip = [&](std::string_view n) { return library.clip(n); };
  try {
    const nlohmann::json doc = fuzz::parseDocument(data, size, file);
    engine::JsonCursor root(doc, file);
    root.expectObject({"skeleton", "parameters", "defaultState", "states", "anyState"});
    run(engine::AnimController::parse("fuzz", root, skeleton, findClip));
  } catch (const engine::AssetError&) {
  }
  return 0;
}
