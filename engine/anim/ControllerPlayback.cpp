/*
 * Runs a controller's state machine: parameter values, state times, cross-fade and blend weights.
 * advance takes at most one transition, moves on the current state and the one being faded to, and
 * leaves their weights as spans into weights_ and actives_. markFired and finishFade close the
 * step: until finishFade makes the fade's target current, fading_ stays set and no further
 * transition is considered. State times count in laps of the state, fades in seconds.
 */
#include "engine/anim/ControllerPlayback.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

namespace {
using Ctl = AnimController;
using PType = AnimController::ParameterType;
}  // namespace

void ControllerPlayback::reset(const AnimController* controller) {
  ctrl_ = controller;
  fading_ = false;
  fadeWeight_ = 0.0f;
  // These spans point into the buffers reassigned below, so they are dropped first.
  curLeaves_ = nextLeaves_ = {};
  if (!controller) {
    values_.clear();
    return;
  }
  values_.assign(controller->parameters().size(), {});
  for (std::size_t i = 0; i < values_.size(); ++i) {
    const auto& p = controller->parameters()[i];
    values_[i].f = p.defaultFloat;
    values_[i].i = p.defaultInt;
    values_[i].b = p.type == PType::Bool && p.defaultBool;
  }
  enter(cur_, controller->defaultState(), 0.0f);
  const std::size_t leaves = controller->maxLeaves();
  // Three blocks of maxLeaves: the current state's weights, the next state's, and scratch for
  // currentLength.
  weights_.assign(3 * leaves, 0.0f);
  actives_.assign(2 * leaves, 0);
  for (WeightMemo* m : {&curMemo_, &nextMemo_}) {
    // A memo of state -1 matches nothing, so the first leafWeightsFor call works the weights out.
    m->state = -1;
    m->inputs.clear();
    m->inputs.reserve(controller->maxBlendInputs());
    m->active = actives_.data() + (m == &curMemo_ ? 0 : leaves);
    m->activeCount = 0;
  }
}

void ControllerPlayback::advance(float dt) {
  if (!fading_) evaluateTransitions();
  const std::size_t room = ctrl_->maxLeaves();
  const std::span<float> cur(weights_.data(), state(cur_).leaves.size());
  step(cur_, leafWeightsFor(cur_.state, cur, curMemo_), dt);
  curLeaves_ = {cur, std::span<const uint32_t>(curMemo_.active, curMemo_.activeCount)};
  nextLeaves_ = {};
  fadeWeight_ = 0.0f;
  if (fading_) {
    const std::span<float> next(weights_.data() + room, state(next_).leaves.size());
    step(next_, leafWeightsFor(next_.state, next, nextMemo_), dt);
    nextLeaves_ = {next, std::span<const uint32_t>(nextMemo_.active, nextMemo_.activeCount)};
    fadeElapsed_ += dt;
    // take starts no fade of duration 0 or less, so this does not divide by zero. 0.1 s into a
    // 0.25 s fade gives 0.4.
    fadeWeight_ = std::min(1.0f, fadeElapsed_ / fadeDuration_);
  }
}

void ControllerPlayback::markFired() {
  cur_.fresh = false;
  if (fading_) next_.fresh = false;
}

void ControllerPlayback::finishFade() {
  if (fading_ && fadeElapsed_ >= fadeDuration_) {
    cur_ = next_;
    fading_ = false;
  }
}

float ControllerPlayback::currentLength() {
  const Ctl::State& s = state(cur_);
  // The scratch block leaves the weights curMemo_ stands for intact; the length follows the
  // parameters as they are now, not as at the last step.
  const std::span<float> w(weights_.data() + 2 * ctrl_->maxLeaves(), s.leaves.size());
  Ctl::leafWeights(s, values_, w);
  return Ctl::stateLength(s, w);
}

float ControllerPlayback::leafWeightsFor(int stateIndex, std::span<float> out, WeightMemo& memo) {
  const Ctl::State& s = ctrl_->states()[static_cast<std::size_t>(stateIndex)];
  // A plain clip state has no inputs: once worked out, its weight and length hold.
  const std::vector<int>& in = s.blendInputs;
  // Compared as bits, a NaN input matches itself and does not force the work anew each step.
  auto bits = [&](int pi) { return std::bit_cast<uint32_t>(values_[static_cast<std::size_t>(pi)].f); };
  // A match leaves out untouched, so a memo must be paired with the same buffer in each call.
  if (memo.state == stateIndex) {
    std::size_t i = 0;
    while (i < in.size() && memo.inputs[i] == bits(in[i])) ++i;
    if (i == in.size()) return memo.length;  // same weights, same length
  }
  Ctl::leafWeights(s, values_, out);
  memo.activeCount = 0;
  for (std::size_t i = 0; i < out.size(); ++i)
    if (out[i] > 0.0f) memo.active[memo.activeCount++] = static_cast<uint32_t>(i);
  memo.state = stateIndex;
  memo.inputs.resize(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) memo.inputs[i] = bits(in[i]);
  memo.length = Ctl::stateLength(s, out);
  return memo.length;
}

void ControllerPlayback::enter(StateTime& p, int stateIndex, float offset) {
  p.state = stateIndex;
  p.time = p.prev = offset;
  p.fresh = true;
}

// Returns the index of the first condition that fails, or the number of conditions when all hold.
std::size_t ControllerPlayback::firstFailing(const Ctl::Transition& t) const {
  for (std::size_t k = 0; k < t.conditions.size(); ++k) {
    const Ctl::Condition& c = t.conditions[k];
    const Ctl::Value& v = values_[static_cast<std::size_t>(c.parameter)];
    // Triggers and bools (most conditions) test the flag alone; only a comparison reads the number.
    if (c.mode == Ctl::ConditionMode::Trigger || c.mode == Ctl::ConditionMode::True) {
      if (!v.b) return k;
      continue;
    }
    if (c.mode == Ctl::ConditionMode::False) {
      if (v.b) return k;
      continue;
    }
    const bool isInt = ctrl_->parameters()[static_cast<std::size_t>(c.parameter)].type == PType::Int;
    // Ints are compared as floats, exact up to 16777216 in size.
    const float x = isInt ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case Ctl::ConditionMode::Greater: ok = x > c.value; break;
      case Ctl::ConditionMode::Less: ok = x < c.value; break;
      case Ctl::ConditionMode::Equals: ok = x == c.value; break;
      case Ctl::ConditionMode::NotEqual: ok = x != c.value; break;
      default: break;
    }
    if (!ok) return k;
  }
  return t.conditions.size();
}

bool ControllerPlayback::exitReached(const Ctl::Transition& t) const {
  if (!t.hasExitTime) return true;
  // With exitTime 0.75, a step from 0.7 to 0.8 gives mark 0.75, past prev, so it is met; the next
  // step, from 0.8 to 0.9, gives the same mark, now behind prev. At time 0.5 in the first lap the
  // mark is -0.25, not yet reached.
  if (state(cur_).loop && t.exitTime < 1.0f) {
    // Met once per lap, as the last step passed it.
    double mark = std::floor(cur_.time - t.exitTime) + t.exitTime;
    return mark >= 0.0 && mark > cur_.prev && !cur_.fresh;
  }
  // One-shots, and exit times of 1 or more, stay met once reached.
  return cur_.time >= t.exitTime;
}

void ControllerPlayback::take(const Ctl::Transition& t) {
  // Only the taken transition's triggers are used up; one still waiting for its exit time leaves
  // them set.
  for (const Ctl::Condition& c : t.conditions)
    if (c.mode == Ctl::ConditionMode::Trigger) values_[static_cast<std::size_t>(c.parameter)].b = false;
  if (t.duration <= 0.0f) {
    enter(cur_, t.to, t.offset);
    fading_ = false;
    return;
  }
  enter(next_, t.to, t.offset);
  fading_ = true;
  fadeElapsed_ = 0.0f;
  fadeDuration_ = t.duration;
}

// A run whose opening flag is not as it wants is passed over with one read; the others are
// checked transition by transition.
bool ControllerPlayback::takeFirstOpen(std::span<const Ctl::Transition> list, std::span<const Ctl::LeadRun> runs,
                                       bool anyState) {
  for (const Ctl::LeadRun& run : runs) {
    if (run.flag >= 0 && values_[static_cast<std::size_t>(run.flag)].b != run.flagWanted) continue;
    for (std::size_t i = run.first; i < run.end; ++i) {
      const Ctl::Transition& t = list[i];
      // Without this, an any-state transition whose conditions still hold would enter its own
      // state again and again.
      if (anyState && !t.canTransitionToSelf && t.to == cur_.state) continue;
      const std::size_t failed = firstFailing(t);
      if (failed == t.conditions.size() && exitReached(t)) {
        take(t);
        return true;
      }
      if (failed == 0) break;  // the lead failed: it fails for the rest of the run
    }
  }
  return false;
}

void ControllerPlayback::evaluateTransitions() {
  // An any-state transition wins over the state's own.
  if (takeFirstOpen(ctrl_->anyStateTransitions(), ctrl_->anyStateRuns(), true)) return;
  const Ctl::State& s = state(cur_);
  takeFirstOpen(s.transitions, s.transitionRuns, false);
}

void ControllerPlayback::step(StateTime& p, float stateLength, float dt) {
  const Ctl::State& s = state(p);
  float stateSpeed = s.speed;
  // With 0 as the first argument, max also turns a NaN parameter into 0.
  if (s.speedParameter >= 0) stateSpeed *= std::max(0.0f, values_[static_cast<std::size_t>(s.speedParameter)].f);
  if (!std::isfinite(stateSpeed)) stateSpeed = 0.0f;
  p.prev = p.time;
  // 0.1 s at speed 2 in a state 0.5 s long adds 0.4 laps.
  p.time += static_cast<double>(dt) * stateSpeed / stateLength;
}

}  // namespace engine
