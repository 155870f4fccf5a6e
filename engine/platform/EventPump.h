#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/core/World.h"

namespace engine {

class Window;

// Turns SDL's events into the world's input, at FramePhase::Input of every frame:
//   keys           -> Input::keyDown/keyUp with the names of KeyNames.h (repeats dropped);
//                     F11 and Alt+Enter toggle the window's desktop full screen instead
//   game controllers (SDL's controller API, plugged in before or during the game)
//                  -> "Pad.*" buttons and analog sources; a pad that goes away releases
//                     what it held
//   left mouse button -> pointer Down/Move/Up with id kMousePointerId; mouse motion with the
//                     button up arrives as Move events (for hover), never as a touch
//   touch fingers  -> pointer events with the finger's id (0, 1, ... in order of arrival)
//   positions      -> screen pixels of the drawable (origin top left, y down)
//   focus lost     -> Input::releaseAll (every key, pad button, stick and touch lets go; the
//                     lifts of fingers down before it are dropped), and hasFocus() reads false
//                     until it comes back
//                     (on the web a hidden page counts as lost focus, shown again as regained)
//   quit request   -> quitRequested() reads true, and the world's quitRequested() too
// Owns the SDL events, game controller and joystick subsystems while it lives. The window may
// be null (tests that only need devices); it must outlive the pump. Throws std::runtime_error
// when a subsystem does not start.
class EventPump : public WorldSystem {
 public:
  // padsNow false: the game controller and joystick subsystems wait for startPads(), so that a
  // first frame need not wait for their look at the devices (some milliseconds).
  explicit EventPump(Window* window, bool padsNow = true);
  ~EventPump() override;
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;

  void onPhase(World& world, FramePhase phase) override;
  bool runsIn(FramePhase phase) const override { return phase == FramePhase::Input; }
  // Reads every pending SDL event into input now (onPhase calls this at FramePhase::Input).
  void pump(Input& input);

  // The window's close event came (or requestQuit() was called); passed on to
  // World::requestQuit() at the next FramePhase::Input.
  bool quitRequested() const { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }
  // False from a focus loss until the window is focused again: the game pauses on it.
  bool hasFocus() const { return focused_; }
  // Game controllers open now.
  int controllerCount() const { return static_cast<int>(controllers_.size()); }
  // Starts the game controller and joystick subsystems unless started; pads plugged in before
  // arrive on the next pump. Throws std::runtime_error as the constructor does.
  void startPads();

 private:
  void handleKey(Input& input, int scancode, bool down, bool repeat, uint16_t mods);
  void openController(Input& input, int deviceIndex);
  void closeController(Input& input, int32_t instanceId);
  int fingerSlot(int64_t fingerId, bool allocate);
  float pixelScaleX() const;
  float pixelScaleY() const;

  struct Pad {
    void* controller;  // SDL_GameController*
    std::set<std::string> held;
    std::set<std::string> analogs;
  };

  Window* window_;
  std::map<int32_t, Pad> controllers_;
  std::map<int64_t, int> fingers_;
  bool mouseDown_ = false;
  bool quitRequested_ = false;
  bool focused_ = true;
  bool padsStarted_ = false;
};

}  // namespace engine
