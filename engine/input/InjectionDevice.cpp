/*
 * Turns named button and axis requests into key events queued on Input. The bindings table decides
 * which key that is: each method here finds the control list and takes its first entry. Lookups
 * come before queueing, so an unbound name throws with nothing queued.
 */
#include "engine/input/InjectionDevice.h"

#include <stdexcept>

namespace engine {

namespace {
const std::string& firstControl(const std::vector<std::string>& controls, std::string_view what) {
  if (controls.empty())
    throw std::invalid_argument("\"" + std::string(what) + "\" has no bound control to press");
  return controls.front();
}
}  // namespace

void InjectionDevice::press(std::string_view button) {
  auto it = input_->bindings().buttons.find(button);
  if (it == input_->bindings().buttons.end())
    throw std::invalid_argument("input button \"" + std::string(button) + "\" is not bound");
  input_->keyDown(firstControl(it->second, button));
}

void InjectionDevice::release(std::string_view button) {
  auto it = input_->bindings().buttons.find(button);
  if (it == input_->bindings().buttons.end())
    throw std::invalid_argument("input button \"" + std::string(button) + "\" is not bound");
  input_->keyUp(firstControl(it->second, button));
}

void InjectionDevice::holdAxis(std::string_view axis, float direction) {
  auto it = input_->bindings().axes.find(axis);
  if (it == input_->bindings().axes.end())
    throw std::invalid_argument("input axis \"" + std::string(axis) + "\" is not bound");
  const AxisBinding& a = it->second;
  // Both sides are fetched first, so an axis with no control on one side throws even when
  // direction needs only the other.
  const std::string& pos = firstControl(a.positive, axis);
  const std::string& neg = firstControl(a.negative, axis);
  input_->keyUp(direction > 0 ? neg : pos);
  if (direction > 0)
    input_->keyDown(pos);
  else if (direction < 0)
    input_->keyDown(neg);
  else
    input_->keyUp(neg);
}

void InjectionDevice::back() {
  const std::string& k = firstControl(input_->bindings().back, "back");
  // Both events fold into one frame; updateButton still reports a press, because it also checks
  // keysDownFrame_.
  input_->keyDown(k);
  input_->keyUp(k);
}

}  // namespace engine
