#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
float towards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
}  // namespace

Input::Input() { setBindings(InputBindings::defaults()); }

void Input::setBindings(InputBindings bindings) {
  bindings_ = std::move(bindings);
  axisValue_.clear();
  for (auto& [name, a] : bindings_.axes) axisValue_[name] = 0.0f;
  buttons_.clear();
  for (auto& [name, keys] : bindings_.buttons) buttons_[name] = {};
  back_ = {};
  resting_ = false;
}

void Input::updateButton(ButtonState& b, const std::vector<std::string>& keys) const {
  const bool was = b.held;
  const bool now = anyHeld(keys);
  const bool pressed = anyDownThisFrame(keys);
  b.down = !was && (now || pressed);
  b.up = (was || pressed) && !now;
  b.held = now;
  if (b.down) b.downForPhysics = true;
}

void Input::keyDown(std::string_view key) { queue_.push_back({Queued::Kind::KeyDown, std::string(key)}); }
void Input::keyUp(std::string_view key) { queue_.push_back({Queued::Kind::KeyUp, std::string(key)}); }
void Input::setAnalog(std::string_view source, float value) {
  queue_.push_back({Queued::Kind::Analog, std::string(source), std::clamp(value, -1.0f, 1.0f)});
}
void Input::pointer(const PointerEvent& e) {
  Queued q{Queued::Kind::Pointer, {}};
  q.pointer = e;
  queue_.push_back(q);
}
void Input::releaseAll() { queue_.push_back({Queued::Kind::ReleaseAll, {}}); }

void Input::beginFrame(float dt) {
  keysDownFrame_.clear();
  keysUpFrame_.clear();
  framePointer_.clear();

  // Touches that ended last frame are gone; the others are stationary until they move.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
  for (auto& t : touches_) {
    t.phase = Touch::Phase::Stationary;
    t.deltaPosition = {0.0f, 0.0f};
  }

  // Swapped out first, so that an event queued while folding (none today) waits for the next
  // frame instead of changing this one's list under the tap.
  folding_.clear();
  folding_.swap(queue_);
  if (tap_) tap_->onFrameInput(dt, folding_);
  for (const Queued& q : folding_) {
    switch (q.kind) {
      case Queued::Kind::KeyDown:
        if (held_.insert(q.name).second) {
          keysDownFrame_.insert(q.name);
          keysDownPhysics_.insert(q.name);
        }
        break;
      case Queued::Kind::KeyUp:
        if (held_.erase(q.name)) keysUpFrame_.insert(q.name);
        break;
      case Queued::Kind::Analog:
        analog_[q.name] = q.value;
        break;
      case Queued::Kind::ReleaseAll:
        for (auto& k : held_) keysUpFrame_.insert(k);
        held_.clear();
        for (auto& [k, v] : analog_) v = 0.0f;
        // A finger on the glass when the focus went is never heard lifting: the UI must let
        // go of what it pressed now, or a punch button stays held after the player comes back.
        for (Touch& t : touches_) {
          if (t.phase == Touch::Phase::Ended) continue;
          t.phase = Touch::Phase::Ended;
          framePointer_.push_back({PointerEvent::Type::Cancel, t.id, t.position});
        }
        break;
      case Queued::Kind::Pointer: {
        framePointer_.push_back(q.pointer);
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == q.pointer.id; });
        if (q.pointer.type == PointerEvent::Type::Down) {
          if (it == touches_.end()) {
            touches_.push_back({q.pointer.id, q.pointer.position, {0, 0}, Touch::Phase::Began});
          } else if (it->phase == Touch::Phase::Ended) {
            // The finger lifted and came down again within one frame: a new touch.
            *it = {q.pointer.id, q.pointer.position, {0, 0}, Touch::Phase::Began};
          } else {
            it->position = q.pointer.position;
          }
        } else if (it != touches_.end() && it->phase != Touch::Phase::Ended) {
          it->deltaPosition += q.pointer.position - it->position;
          it->position = q.pointer.position;
          if (q.pointer.type == PointerEvent::Type::Up)
            it->phase = Touch::Phase::Ended;
          else if (it->phase != Touch::Phase::Began)
            it->phase = Touch::Phase::Moved;
        }
        break;
      }
    }
  }

  quiet_ = held_.empty() && std::all_of(analog_.begin(), analog_.end(), [](const auto& kv) { return kv.second == 0.0f; });
  if (resting_ && held_.empty() && keysDownFrame_.empty() && keysUpFrame_.empty()) return;

  // buttons_ and axisValue_ hold exactly the bindings' names (setBindings), so the maps are
  // walked side by side instead of looking every name up each frame.
  auto state = buttons_.begin();
  downsForPhysics_ = true;  // as far as endPhysics knows: the buttons are looked at again
  for (auto& [name, keys] : bindings_.buttons) updateButton((state++)->second, keys);
  updateButton(back_, bindings_.back);

  // Smoothed axes follow the held keys at their sensitivity and fall back at their gravity;
  // an analog source past its dead zone is taken as it is.
  auto value = axisValue_.begin();
  for (auto& [name, a] : bindings_.axes) {
    float& v = (value++)->second;
    float keyTarget = (anyHeld(a.positive) ? 1.0f : 0.0f) - (anyHeld(a.negative) ? 1.0f : 0.0f);
    if (keyTarget != 0.0f) {
      if (a.snap && v * keyTarget < 0.0f) v = 0.0f;
      v = towards(v, keyTarget, a.sensitivity * dt);
    } else {
      v = towards(v, 0.0f, a.gravity * dt);
    }
  }
  auto still = [](const ButtonState& b) { return !b.held && !b.down && !b.up; };
  resting_ = held_.empty() && still(back_) &&
             std::all_of(buttons_.begin(), buttons_.end(), [&](const auto& kv) { return still(kv.second); }) &&
             std::all_of(axisValue_.begin(), axisValue_.end(), [](const auto& kv) { return kv.second == 0.0f; }) &&
             std::all_of(bindings_.axes.begin(), bindings_.axes.end(), [](const auto& kv) { return kv.second.gravity >= 0.0f; });
}

void Input::beginPhysics() { inPhysics_ = true; }

void Input::endPhysics(int stepsRun, bool clockStopped) {
  inPhysics_ = false;
  if (stepsRun > 0 || clockStopped) {
    keysDownPhysics_.clear();
    // Resting input (a headless fight's every frame) set no button down for the steps.
    if (!downsForPhysics_) return;
    for (auto& [name, b] : buttons_) b.downForPhysics = false;
    downsForPhysics_ = false;
  }
}

void Input::consumeKey(std::string_view key) {
  keysDownPhysics_.erase(std::string(key));
  for (auto& [name, b] : buttons_)
    for (const std::string& k : buttonKeys(name))
      if (k == key) {
        b.down = false;
        b.downForPhysics = false;
      }
}

bool Input::anyHeld(const std::vector<std::string>& keys) const {
  for (auto& k : keys)
    if (held_.count(k)) return true;
  return false;
}

bool Input::anyDownThisFrame(const std::vector<std::string>& keys) const {
  for (auto& k : keys)
    if (keysDownFrame_.count(k)) return true;
  return false;
}

const std::vector<std::string>& Input::buttonKeys(std::string_view name) const {
  auto it = bindings_.buttons.find(name);
  if (it == bindings_.buttons.end())
    throw std::invalid_argument("input button \"" + std::string(name) + "\" is not bound; add it to the bindings table");
  return it->second;
}

const AxisBinding& Input::axisBinding(std::string_view name) const {
  auto it = bindings_.axes.find(name);
  if (it == bindings_.axes.end())
    throw std::invalid_argument("input axis \"" + std::string(name) + "\" is not bound; add it to the bindings table");
  return it->second;
}

float Input::rawFor(const AxisBinding& a) const {
  float best = 0.0f;
  for (auto& src : a.analog) {
    auto it = analog_.find(src);
    if (it == analog_.end()) continue;
    float v = a.invertAnalog ? -it->second : it->second;
    if (std::fabs(v) < a.deadZone) v = 0.0f;
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}

float Input::getAxis(std::string_view name) const {
  const AxisBinding& a = axisBinding(name);
  float keys = axisValue_.find(name)->second;
  float analog = rawFor(a);
  return std::fabs(analog) > std::fabs(keys) ? analog : keys;
}

float Input::getAxisRaw(std::string_view name) const {
  const AxisBinding& a = axisBinding(name);
  float keys = (anyHeld(a.positive) ? 1.0f : 0.0f) - (anyHeld(a.negative) ? 1.0f : 0.0f);
  if (keys != 0.0f) return keys;
  return rawFor(a);
}

const Input::ButtonState& Input::buttonState(std::string_view name) const {
  buttonKeys(name);  // throws for an unbound name
  return buttons_.find(name)->second;
}

bool Input::getButton(std::string_view name) const { return anyHeld(buttonKeys(name)); }

bool Input::getButtonDown(std::string_view name) const {
  const ButtonState& b = buttonState(name);
  return inPhysics_ ? b.downForPhysics : b.down;
}

bool Input::getButtonUp(std::string_view name) const { return buttonState(name).up; }

bool Input::getKey(std::string_view key) const { return held_.count(key) != 0; }

bool Input::getKeyDown(std::string_view key) const {
  return inPhysics_ ? keysDownPhysics_.count(key) != 0 : keysDownFrame_.count(key) != 0;
}

Input::Snapshot Input::snapshot() const {
  Snapshot s;
  s.held = held_;
  s.keysDownFrame = keysDownFrame_;
  s.keysUpFrame = keysUpFrame_;
  s.keysDownPhysics = keysDownPhysics_;
  s.buttons = buttons_;
  s.back = back_;
  s.analog = analog_;
  s.axisValue = axisValue_;
  s.framePointer = framePointer_;
  s.touches = touches_;
  s.quiet = quiet_;
  s.resting = resting_;
  s.downsForPhysics = downsForPhysics_;
  return s;
}

void Input::restore(const Snapshot& state) {
  held_ = state.held;
  keysDownFrame_ = state.keysDownFrame;
  keysUpFrame_ = state.keysUpFrame;
  keysDownPhysics_ = state.keysDownPhysics;
  // A button the bindings lack would throw on every read of it; only bound ones are taken.
  for (auto& [name, button] : buttons_)
    if (auto it = state.buttons.find(name); it != state.buttons.end()) button = it->second;
  back_ = state.back;
  analog_ = state.analog;
  axisValue_ = state.axisValue;
  framePointer_ = state.framePointer;
  touches_ = state.touches;
  quiet_ = state.quiet;
  resting_ = state.resting;
  downsForPhysics_ = state.downsForPhysics;
}

}  // namespace engine
