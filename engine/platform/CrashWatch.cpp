/*
 * Feeds the crash listener from one world: error lines through a log callback, scene names and
 * frame counts through the system hooks. The callback captures this, so the destructor has to
 * remove it.
 */
#include "engine/platform/CrashWatch.h"

#include "engine/platform/CrashListener.h"

namespace engine {

CrashWatch::CrashWatch(World& world, CrashListener& listener) : world_(world), listener_(listener) {
  logListener_ = world_.log().addListener(
      [this](LogLevel, std::string_view line) {
        // A world left for another keeps its callback; this test mutes it.
        if (listener_.follows(this)) listener_.recordNonFatal(line, world_.log());
      },
      LogLevel::Error);
}

// The world's systems end before its log, so the listener can still be removed.
CrashWatch::~CrashWatch() {
  world_.log().removeListener(logListener_);
  listener_.forget(this);
}

void CrashWatch::onPhase(World& world, FramePhase phase) {
  if (phase == FramePhase::Input && listener_.follows(this)) listener_.setFrame(world.time().frameCount);
}

void CrashWatch::onSceneLoad(World&, int, const std::string& name) {
  if (listener_.follows(this)) listener_.setScene(name);
}

}  // namespace engine
