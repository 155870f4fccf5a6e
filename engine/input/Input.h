#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputBindings.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputTap.h"
#include "engine/input/PointerEvent.h"

namespace engine {

// A finger (or the mouse as a touch) that is down, or went up this frame.
struct Touch {
  enum class Phase { Began, Moved, Stationary, Ended };
  int id = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
  Phase phase = Phase::Began;
};

// The game's input state for one frame, fed by devices (the platform layer, the injection
// device) between frames and folded in at the start of each frame by the world.
//
// Buttons: held (any of its controls is held); went down this frame (it was not held at the
// end of the last frame and a control of it went down since: pressing a second control of a
// held button is no new press, and a tap within one frame counts); went up this frame (it was
// held, or tapped, and no control of it is held now). Inside a physics step "went down" means:
// went down since the last frame that ran a physics step, so that a press in a frame without a
// physics step reaches the next physics step, every physics step of that frame sees it, and no
// later one does. The same holds for getKeyDown and single controls. Two exceptions: a press
// made while the game clock stands (time scale 0, the pause) never reaches a physics step, and
// a press the UI has taken (a submit on a focused button) reaches no physics step after it.
class Input {
 public:
  Input();

  void setBindings(InputBindings bindings);
  const InputBindings& bindings() const { return bindings_; }
  // The tap that sees (or replaces) each frame's events from now on; nullptr for none (the
  // default). The caller keeps it alive while it is set.
  void setTap(InputTap* tap) { tap_ = tap; }

  // --- Device side: queued until the next frame begins. ---
  void keyDown(std::string_view key);
  void keyUp(std::string_view key);
  // An analog source such as "Pad.LeftX", in [-1, 1].
  void setAnalog(std::string_view source, float value);
  void pointer(const PointerEvent& e);
  // Releases every held key and button, zeroes analog sources and ends every touch (focus
  // lost, device gone): the frame that folds it in lists a Cancel pointer event for each touch
  // then down, at its last position, and shows the touch as ended.
  void releaseAll();

  // --- Game side. Unknown axis or button names throw std::invalid_argument naming them. ---
  // Smoothed value in [-1, 1].
  float getAxis(std::string_view name) const;
  // Unsmoothed value: -1, 0 or 1 from keys, or the analog value.
  float getAxisRaw(std::string_view name) const;
  bool getButton(std::string_view name) const;
  bool getButtonDown(std::string_view name) const;
  bool getButtonUp(std::string_view name) const;
  bool getKey(std::string_view key) const;
  bool getKeyDown(std::string_view key) const;
  // The Escape/back key (any of its controls) went down this frame, as a button does.
  bool backPressed() const { return back_.down; }
  bool hasAxis(std::string_view name) const { return bindings_.axes.count(name) != 0; }
  bool hasButton(std::string_view name) const { return bindings_.buttons.count(name) != 0; }
  // No key is held and every analog source is at 0 this frame: every raw axis reads 0 and no
  // key or button is held (as a headless or idle game has it).
  bool quiet() const { return quiet_; }

  // Pointer events of this frame in arrival order, and the touches now down (plus those that
  // ended this frame).
  const std::vector<PointerEvent>& pointerEvents() const { return framePointer_; }
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Keys that went down this frame (for remapping screens and navigation).
  const std::set<std::string, std::less<>>& keysDownThisFrame() const { return keysDownFrame_; }

  // --- UI side. ---
  // The UI has acted on this key's press: from now on this frame, and in every physics step
  // to come, no button bound to it went down (held buttons stay held).
  void consumeKey(std::string_view key);

  // --- World side. ---
  // Folds the queued device events into this frame's state and moves the smoothed axes.
  void beginFrame(float realDeltaSeconds);
  // Before and after the frame's physics steps; stepsRun is how many ran, clockStopped that the
  // game clock stood still (time scale 0) this frame.
  void beginPhysics();
  void endPhysics(int stepsRun, bool clockStopped = false);

  // --- Carrying the state into another world. ---
  struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
    bool downForPhysics = false;
    bool operator==(const ButtonState&) const = default;
  };
  // Everything the game reads, as folded in so far (the bindings and the queue aside).
  struct Snapshot {
    std::set<std::string, std::less<>> held, keysDownFrame, keysUpFrame, keysDownPhysics;
    std::map<std::string, ButtonState, std::less<>> buttons;
    ButtonState back;
    std::map<std::string, float, std::less<>> analog, axisValue;
    std::vector<PointerEvent> framePointer;
    std::vector<Touch> touches;
    bool quiet = true;
    bool resting = false;
    bool downsForPhysics = false;
  };
  // Between phases (outside the physics steps), with nothing queued since beginFrame.
  Snapshot snapshot() const;
  // Takes over state, as snapshot() gave it from an input with the same bindings: every read
  // from now on answers as that input's would. Queued events stay queued.
  void restore(const Snapshot& state);

 private:
  using Queued = InputEvent;
  void updateButton(ButtonState& b, const std::vector<std::string>& keys) const;
  const ButtonState& buttonState(std::string_view name) const;
  bool anyHeld(const std::vector<std::string>& keys) const;
  bool anyDownThisFrame(const std::vector<std::string>& keys) const;
  const std::vector<std::string>& buttonKeys(std::string_view name) const;
  const AxisBinding& axisBinding(std::string_view name) const;
  float rawFor(const AxisBinding& a) const;

  InputBindings bindings_;
  std::vector<Queued> queue_;
  std::vector<Queued> folding_;  // the frame's events while they are folded in
  InputTap* tap_ = nullptr;
  std::set<std::string, std::less<>> held_;
  std::set<std::string, std::less<>> keysDownFrame_;
  std::set<std::string, std::less<>> keysUpFrame_;
  std::set<std::string, std::less<>> keysDownPhysics_;
  std::map<std::string, ButtonState, std::less<>> buttons_;
  ButtonState back_;
  std::map<std::string, float, std::less<>> analog_;
  std::map<std::string, float, std::less<>> axisValue_;
  std::vector<PointerEvent> framePointer_;
  std::vector<Touch> touches_;
  bool inPhysics_ = false;
  bool quiet_ = true;
  // Nothing held, pressed or released, every button and axis at rest: folding in an empty
  // queue changes nothing, so the walk over the bindings is skipped.
  bool resting_ = false;
  // False while no button's downForPhysics is set.
  bool downsForPhysics_ = false;
};

}  // namespace engine
