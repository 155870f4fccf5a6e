#pragma once
#include <cstdint>

namespace engine {

// The world's clocks. "scaled" is game time (frame time x time scale: slow motion halves it,
// pause stops it); "real" is wall time as the frame loop was fed it. Game logic reads these and
// never the system clock.
struct Time {
  // Game seconds since the previous frame; inside a physics step, the physics step time.
  float deltaTime = 0.0f;
  // Real seconds since the previous frame (after the stall cap).
  float unscaledDeltaTime = 0.0f;
  // Game seconds of one physics step (default 1/60).
  float fixedDeltaTime = 1.0f / 60.0f;
  // Factor from real to game time, 0 or more (0 stops game time; slow motion sets 0.5).
  float timeScale = 1.0f;
  // The pause: while set, game time stands still whatever timeScale says, and timeScale (a
  // slow motion begun or ended meanwhile) takes effect again once it is cleared. The pause and
  // the slow motion so never undo each other. Every scene load clears it and sets timeScale 1.
  bool paused = false;
  // The factor this frame runs at: 0 while paused, else timeScale.
  float effectiveScale() const { return paused ? 0.0f : timeScale; }
  // Real seconds one frame may count at most; a longer stall counts as this much.
  float maxFrameTime = 0.25f;
  // Physics steps one frame may run at most; game time beyond them is dropped.
  int maxPhysicsStepsPerFrame = 8;

  double scaledTime = 0.0;  // game seconds since the world began
  double realTime = 0.0;    // real seconds since the world began
  uint64_t frameCount = 0;  // frames begun so far; the first frame is 1
  int physicsStepsThisFrame = 0;
  bool inPhysicsStep = false;
};

}  // namespace engine
