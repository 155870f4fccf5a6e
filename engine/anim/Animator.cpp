#include "engine/anim/Animator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimController.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/BlendingJob.h"
#include "engine/anim/LocalToModelJob.h"
#include "engine/anim/LookAtJob.h"
#include "engine/anim/SamplingJob.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/TwoBoneIKJob.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
using Ctl = AnimController;
using PType = AnimController::ParameterType;

// One state playing: its normalised time now and before the last step.
struct Playback {
  int state = -1;
  double time = 0.0;
  double prev = 0.0;
  bool fresh = true;  // entered and not yet stepped: its first instant still has to fire
};

// Game code names its parameters with the same few literals frame after frame: a small table
// keyed by where the name lies remembers where each was found. A hit is checked against the
// parameter's own name, so a reused address with other text in it falls back to the search.
struct NameSlot {
  const char* data = nullptr;
  std::size_t size = 0;
  int index = -1;
};
constexpr std::size_t kNameSlots = 64;  // the top six bits of the hash pick one

}  // namespace

struct Animator::Runtime {
  const AnimController* ctrl = nullptr;
  const Skeleton* skel = nullptr;
  uint64_t generation = 0;
  std::vector<Ctl::Value> values;
  Playback cur, next;
  bool fading = false;
  float fadeElapsed = 0.0f, fadeDuration = 0.0f;

  // Working buffers, sized once per controller so that a step allocates nothing.
  std::vector<float> curWeights, nextWeights, scratchWeights;
  // The root motion each leaf of the playing and the incoming state last ended at.
  std::vector<AnimClip::RootSample> curRoot, nextRoot;
  std::vector<std::vector<BoneTransform>> samples;
  std::vector<BlendingJob::Layer> layers;
  std::vector<BoneTransform> local, model;
  std::vector<glm::mat4> matrices;
  std::vector<float> curveSum, curveCover;
  std::vector<const AnimClip::Event*> events;
  IKGoals goals;
  std::array<NameSlot, kNameSlots> nameSlots;

  // Leaf weights are a function of the state and the parameters its blend nodes read, which
  // mostly hold still from frame to frame: each weight buffer remembers what it was worked out
  // for (the inputs' bits), and a step with the same ones keeps it.
  std::vector<std::vector<int>> stateInputs;  // per state, the parameters its blend nodes read
  struct WeightMemo {
    int state = -1;
    std::vector<uint32_t> inputs;
  };
  WeightMemo curMemo, nextMemo;

  void leafWeightsFor(int stateIndex, std::span<float> out, WeightMemo& memo) {
    const Ctl::State& s = ctrl->states()[static_cast<std::size_t>(stateIndex)];
    const std::vector<int>& in = stateInputs[static_cast<std::size_t>(stateIndex)];
    if (in.empty()) {
      memo.state = -1;  // the buffer now holds this plain state's weight
      return Ctl::leafWeights(s, values, out);
    }
    auto bits = [&](int pi) { return std::bit_cast<uint32_t>(values[static_cast<std::size_t>(pi)].f); };
    if (memo.state == stateIndex) {
      std::size_t i = 0;
      while (i < in.size() && memo.inputs[i] == bits(in[i])) ++i;
      if (i == in.size()) return;
    }
    Ctl::leafWeights(s, values, out);
    memo.state = stateIndex;
    memo.inputs.resize(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) memo.inputs[i] = bits(in[i]);
  }

  const Ctl::State& state(const Playback& p) const { return ctrl->states()[static_cast<std::size_t>(p.state)]; }

  void enter(Playback& p, int stateIndex, float offset) {
    p.state = stateIndex;
    p.time = p.prev = offset;
    p.fresh = true;
  }

  bool conditionsHold(const Ctl::Transition& t) const {
    for (const Ctl::Condition& c : t.conditions) {
      const Ctl::Value& v = values[static_cast<std::size_t>(c.parameter)];
      // Triggers and bools (most conditions) test the flag alone; only a comparison reads the number.
      if (c.mode == Ctl::ConditionMode::Trigger || c.mode == Ctl::ConditionMode::True) {
        if (!v.b) return false;
        continue;
      }
      if (c.mode == Ctl::ConditionMode::False) {
        if (v.b) return false;
        continue;
      }
      const bool isInt = ctrl->parameters()[static_cast<std::size_t>(c.parameter)].type == PType::Int;
      const float x = isInt ? static_cast<float>(v.i) : v.f;
      bool ok = false;
      switch (c.mode) {
        case Ctl::ConditionMode::Greater: ok = x > c.value; break;
        case Ctl::ConditionMode::Less: ok = x < c.value; break;
        case Ctl::ConditionMode::Equals: ok = x == c.value; break;
        case Ctl::ConditionMode::NotEqual: ok = x != c.value; break;
        default: break;
      }
      if (!ok) return false;
    }
    return true;
  }

  bool exitReached(const Ctl::Transition& t) const {
    if (!t.hasExitTime) return true;
    if (state(cur).loop && t.exitTime < 1.0f) {
      // Met once per lap, as the last step passed it.
      double mark = std::floor(cur.time - t.exitTime) + t.exitTime;
      return mark >= 0.0 && mark > cur.prev && !cur.fresh;
    }
    return cur.time >= t.exitTime;
  }

  void take(const Ctl::Transition& t) {
    for (const Ctl::Condition& c : t.conditions)
      if (c.mode == Ctl::ConditionMode::Trigger) values[static_cast<std::size_t>(c.parameter)].b = false;
    if (t.duration <= 0.0f) {
      enter(cur, t.to, t.offset);
      fading = false;
      return;
    }
    enter(next, t.to, t.offset);
    fading = true;
    fadeElapsed = 0.0f;
    fadeDuration = t.duration;
  }

  void evaluateTransitions() {
    for (const Ctl::Transition& t : ctrl->anyStateTransitions()) {
      if (!t.canTransitionToSelf && t.to == cur.state) continue;
      if (conditionsHold(t) && exitReached(t)) return take(t);
    }
    for (const Ctl::Transition& t : state(cur).transitions)
      if (conditionsHold(t) && exitReached(t)) return take(t);
  }

  void step(Playback& p, std::span<const float> weights, float dt) {
    const Ctl::State& s = state(p);
    float stateSpeed = s.speed;
    if (s.speedParameter >= 0) stateSpeed *= std::max(0.0f, values[static_cast<std::size_t>(s.speedParameter)].f);
    if (!std::isfinite(stateSpeed)) stateSpeed = 0.0f;
    p.prev = p.time;
    p.time += static_cast<double>(dt) * stateSpeed / Ctl::stateLength(s, weights);
  }

  // Visits every leaf of a playing state with a share of the pose: f(clip, leafIndex, stateLeafWeight, poseWeight).
  template <class F>
  void forLeaves(const Playback& p, std::span<const float> weights, float stateWeight, F&& f) const {
    const Ctl::State& s = state(p);
    for (std::size_t i = 0; i < s.leaves.size(); ++i)
      if (weights[i] > 0.0f) f(*s.leaves[i], i, weights[i] * stateWeight);
  }
};

Animator::Animator() : rt_(std::make_unique<Runtime>()) {}
Animator::~Animator() = default;

void Animator::onCreate() { AnimationSystem::ensure(world()).add(*this); }

void Animator::onDestroy() {
  if (AnimationSystem* s = world().system<AnimationSystem>()) s->remove(*this);
}

void Animator::setController(const AnimController* controller, const Skeleton* skeleton) {
  Runtime& r = *rt_;
  if (controller && skeleton && &controller->skeleton() != skeleton)
    throw std::invalid_argument("Animator: controller \"" + controller->name() + "\" animates skeleton \"" +
                                controller->skeleton().name() + "\", not \"" + skeleton->name() +
                                "\"; pass the controller's own skeleton");
  ++r.generation;
  r.ctrl = controller;
  r.skel = controller ? &controller->skeleton() : nullptr;
  r.fading = false;
  r.model.clear();
  r.matrices.clear();
  r.goals = IKGoals{};
  generation_ = r.generation;
  values_ = nullptr;
  if (!controller) {
    r.values.clear();
    return;
  }
  r.values.assign(controller->parameters().size(), {});
  values_ = r.values.data();
  for (std::size_t i = 0; i < r.values.size(); ++i) {
    const auto& p = controller->parameters()[i];
    r.values[i].f = p.defaultFloat;
    r.values[i].i = p.defaultInt;
    r.values[i].b = p.type == PType::Bool && p.defaultBool;
  }
  r.enter(r.cur, controller->defaultState(), 0.0f);
  const std::size_t leaves = controller->maxLeaves(), bones = r.skel->boneCount();
  r.curWeights.assign(leaves, 0.0f);
  r.nextWeights.assign(leaves, 0.0f);
  r.scratchWeights.assign(leaves, 0.0f);
  r.curRoot.assign(leaves, {});
  r.nextRoot.assign(leaves, {});
  r.samples.assign(2 * leaves, std::vector<BoneTransform>(bones));
  r.layers.reserve(2 * leaves);
  r.local.assign(bones, {});
  r.curveSum.assign(r.values.size(), 0.0f);
  r.curveCover.assign(r.values.size(), 0.0f);
  r.stateInputs.assign(controller->states().size(), {});
  std::size_t mostInputs = 0;
  for (std::size_t i = 0; i < r.stateInputs.size(); ++i) {
    for (const Ctl::BlendNode& n : controller->states()[i].nodes) {
      if (n.clip || n.dimensions <= 0) continue;
      r.stateInputs[i].push_back(n.parameterX);
      if (n.dimensions == 2) r.stateInputs[i].push_back(n.parameterY);
    }
    mostInputs = std::max(mostInputs, r.stateInputs[i].size());
  }
  for (Runtime::WeightMemo* m : {&r.curMemo, &r.nextMemo}) {
    m->state = -1;
    m->inputs.clear();
    m->inputs.reserve(mostInputs);
  }
}

const AnimController* Animator::controller() const { return rt_->ctrl; }
const Skeleton* Animator::skeleton() const { return rt_->skel; }

namespace {
NameSlot& slotFor(std::array<NameSlot, kNameSlots>& slots, std::string_view name) {
  // Literals sit a few bytes apart: a multiplicative hash spreads neighbouring addresses.
  const uint64_t key = (static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(name.data())) + name.size()) * 0x9E3779B97F4A7C15ull;
  return slots[static_cast<std::size_t>(key >> 58)];
}

// Names are a few letters: compared here rather than by a call to memcmp.
bool sameText(const std::string& a, std::string_view b) {
  const std::size_t n = b.size();
  if (a.size() != n) return false;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) return false;
  }
  for (; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

[[gnu::noinline]] int searchParameter(const AnimController* ctrl, NameSlot& slot, std::string_view name, PType want,
                                      bool triggerAsBool) {
  if (!ctrl)
    throw std::invalid_argument("Animator has no controller, so no parameter \"" + std::string(name) +
                                "\"; call setController first");
  const int i = ctrl->findParameter(name);
  if (i < 0)
    throw std::invalid_argument("controller \"" + ctrl->name() + "\" has no parameter \"" + std::string(name) + "\"");
  slot = {name.data(), name.size(), i};
  PType t = ctrl->parameters()[static_cast<std::size_t>(i)].type;
  if (t != want && !(triggerAsBool && t == PType::Trigger))
    throw std::invalid_argument("parameter \"" + std::string(name) + "\" of controller \"" + ctrl->name() + "\" is of type " +
                                Ctl::typeName(t) + ", not " + Ctl::typeName(want));
  return i;
}

inline int parameterIndex(const AnimController* ctrl, std::array<NameSlot, kNameSlots>& slots, std::string_view name,
                          PType want, bool triggerAsBool = false) {
  NameSlot& slot = slotFor(slots, name);
  if (ctrl && slot.data == name.data() && slot.size == name.size() && slot.index >= 0) {
    const auto& params = ctrl->parameters();
    const auto i = static_cast<std::size_t>(slot.index);
    if (i < params.size() && sameText(params[i].name, name) &&
        (params[i].type == want || (triggerAsBool && params[i].type == PType::Trigger)))
      return slot.index;
  }
  return searchParameter(ctrl, slot, name, want, triggerAsBool);
}
}  // namespace

void Animator::setFloat(std::string_view name, float value) {
  rt_->values[static_cast<std::size_t>(parameterIndex(rt_->ctrl, rt_->nameSlots, name, PType::Float))].f = value;
}
float Animator::getFloat(std::string_view name) const {
  return rt_->values[static_cast<std::size_t>(parameterIndex(rt_->ctrl, rt_->nameSlots, name, PType::Float))].f;
}
void Animator::setInt(std::string_view name, int value) {
  rt_->values[static_cast<std::size_t>(parameterIndex(rt_->ctrl, rt_->nameSlots, name, PType::Int))].i = value;
}
int Animator::getInt(std::string_view name) const {
  return rt_->values[static_cast<std::size_t>(parameterIndex(rt_->ctrl, rt_->nameSlots, name, PType::Int))].i;
}
void Animator::setBool(std::string_view name, bool value) {
  rt_->values[static_cast<std::size_t>(parameterIndex(rt_->ctrl, rt_->nameSlots, name, PType::Bool))].b = value;
}
bool Animator::getBool(std::string_view name) const {
  return rt_->values[static_cast<std::size_t>(parameterIndex(rt_->ctrl, rt_->nameSlots, name, PType::Bool, true))].b;
}
void Animator::setTrigger(std::string_view name) {
  rt_->values[static_cast<std::size_t>(parameterIndex(rt_->ctrl, rt_->nameSlots, name, PType::Trigger))].b = true;
}
void Animator::resetTrigger(std::string_view name) {
  rt_->values[static_cast<std::size_t>(parameterIndex(rt_->ctrl, rt_->nameSlots, name, PType::Trigger))].b = false;
}
bool Animator::hasParameter(std::string_view name) const { return rt_->ctrl && rt_->ctrl->findParameter(name) >= 0; }

Animator::Parameter Animator::parameter(std::string_view name) const {
  const Runtime& r = *rt_;
  if (!r.ctrl)
    throw std::invalid_argument("Animator has no controller, so no parameter \"" + std::string(name) +
                                "\"; call setController first");
  const int i = r.ctrl->findParameter(name);
  if (i < 0)
    throw std::invalid_argument("controller \"" + r.ctrl->name() + "\" has no parameter \"" + std::string(name) + "\"");
  return {r.generation, i, static_cast<int>(r.ctrl->parameters()[static_cast<std::size_t>(i)].type)};
}


namespace {
[[gnu::noinline, noreturn]] void badParameter(const AnimController* ctrl, const Animator::Parameter& p, PType want,
                                              bool current) {
  if (!current)
    throw std::invalid_argument("Animator: a parameter found before the last setController (or never found) was used; find it again");
  const auto& param = ctrl->parameters()[static_cast<std::size_t>(p.index)];
  throw std::invalid_argument("parameter \"" + param.name + "\" of controller \"" + ctrl->name() + "\" is of type " +
                              Ctl::typeName(param.type) + ", not " + Ctl::typeName(want));
}
}  // namespace

namespace {
// The handle's kind is checked against the one asked for, and its generation against the
// animator's: a stale or mistyped handle never reaches the values.
inline Ctl::Value& valueOf(std::vector<Ctl::Value>& values, const AnimController* ctrl, uint64_t generation,
                           const Animator::Parameter& p, PType want, bool triggerAsBool = false) {
  const bool current = p.index >= 0 && p.generation == generation && ctrl;
  if (!current || !(p.type == static_cast<int>(want) || (triggerAsBool && p.type == static_cast<int>(PType::Trigger))))
    badParameter(ctrl, p, want, current);
  return values[static_cast<std::size_t>(p.index)];
}
}  // namespace

void Animator::setFloatChecked(const Parameter& p, float value) {
  valueOf(rt_->values, rt_->ctrl, rt_->generation, p, PType::Float).f = value;
}
float Animator::getFloatChecked(const Parameter& p) const {
  return valueOf(rt_->values, rt_->ctrl, rt_->generation, p, PType::Float).f;
}
void Animator::setBoolChecked(const Parameter& p, bool value) {
  valueOf(rt_->values, rt_->ctrl, rt_->generation, p, PType::Bool).b = value;
}
bool Animator::getBoolChecked(const Parameter& p) const {
  return valueOf(rt_->values, rt_->ctrl, rt_->generation, p, PType::Bool, true).b;
}

AnimatorStateInfo Animator::currentState() const {
  const Runtime& r = *rt_;
  AnimatorStateInfo info;
  if (!r.ctrl) return info;
  const Ctl::State& s = r.state(r.cur);
  info.name = s.name;
  info.normalizedTime = static_cast<float>(r.cur.time);
  std::vector<float>& w = rt_->scratchWeights;
  Ctl::leafWeights(s, r.values, std::span<float>(w.data(), s.leaves.size()));
  info.length = Ctl::stateLength(s, std::span<const float>(w.data(), s.leaves.size()));
  info.inTransition = r.fading;
  if (r.fading) info.nextName = r.state(r.next).name;
  return info;
}

bool Animator::isInState(std::string_view name) const {
  const Runtime& r = *rt_;
  if (!r.ctrl) return name.empty();
  return r.state(r.cur).name == name;
}

const std::vector<glm::mat4>& Animator::modelPose() const { return rt_->matrices; }

glm::vec3 Animator::boneWorldPosition(std::string_view bone) const {
  const Runtime& r = *rt_;
  int i = r.skel ? r.skel->findBone(bone) : -1;
  if (i < 0 || r.model.empty()) return transform().position();
  return transform().transformPoint(r.model[static_cast<std::size_t>(i)].translation);
}

const IKGoals& Animator::lastIKGoals() const { return rt_->goals; }

void Animator::advance(float deltaSeconds, bool evaluatePose) {
  Runtime& r = *rt_;
  if (!r.ctrl) return;
  const uint64_t generation = r.generation;
  const float playSpeed = std::isfinite(speed) ? std::max(0.0f, speed) : 0.0f;
  const float dt = (std::isfinite(deltaSeconds) ? std::max(0.0f, deltaSeconds) : 0.0f) * playSpeed;

  if (!r.fading) r.evaluateTransitions();

  const Ctl::State& curState = r.state(r.cur);
  std::span<float> cw(r.curWeights.data(), curState.leaves.size());
  r.leafWeightsFor(r.cur.state, cw, r.curMemo);
  r.step(r.cur, cw, dt);
  std::span<float> nw;
  float fadeWeight = 0.0f;
  if (r.fading) {
    const Ctl::State& nextState = r.state(r.next);
    nw = std::span<float>(r.nextWeights.data(), nextState.leaves.size());
    r.leafWeightsFor(r.next.state, nw, r.nextMemo);
    r.step(r.next, nw, dt);
    r.fadeElapsed += dt;
    fadeWeight = std::min(1.0f, r.fadeElapsed / r.fadeDuration);
  }

  // Events: both states of a cross-fade fire theirs.
  r.events.clear();
  auto gather = [&](Playback& p, std::span<const float> w) {
    r.forLeaves(p, w, 1.0f, [&](const AnimClip& clip, std::size_t, float) {
      clip.collectEvents(p.prev * clip.length(), p.time * clip.length(), p.fresh, r.events);
    });
    p.fresh = false;
  };
  gather(r.cur, cw);
  if (r.fading) gather(r.next, nw);
  for (const AnimClip::Event* e : r.events) {
    gameObject().sendMessage(e->message, e->arg);
    if (r.generation != generation) return;  // a receiver changed the controller: this step is over
  }

  // Curves, each as the blend of the clips that play (a clip without it counts as the default).
  std::fill(r.curveSum.begin(), r.curveSum.end(), 0.0f);
  std::fill(r.curveCover.begin(), r.curveCover.end(), 0.0f);
  glm::vec3 motion(0.0f);
  float turn = 0.0f;
  auto drive = [&](const Playback& p, std::span<const float> w, float stateWeight) {
    const Ctl::State& s = r.state(p);
    r.forLeaves(p, w, stateWeight, [&](const AnimClip& clip, std::size_t leaf, float weight) {
      if (weight <= 0.0f) return;
      const float t = clip.clipTime(p.time * clip.length());
      const std::vector<int>& params = s.curveParameters[leaf];
      for (std::size_t c = 0; c < params.size(); ++c) {
        std::size_t pi = static_cast<std::size_t>(params[c]);
        r.curveSum[pi] += weight * clip.sampleCurve(c, t);
        r.curveCover[pi] += weight;
      }
      if (clip.hasRootMotion()) {
        glm::vec3 off;
        float yaw;
        clip.rootMotion(p.prev * clip.length(), p.time * clip.length(), off, yaw, (&p == &r.cur ? r.curRoot : r.nextRoot)[leaf]);
        motion += off * weight;
        turn += yaw * weight;
      }
    });
  };
  drive(r.cur, cw, 1.0f - fadeWeight);
  if (r.fading) drive(r.next, nw, fadeWeight);
  for (int pi : r.ctrl->curveParameters()) {
    const std::size_t i = static_cast<std::size_t>(pi);
    float rest = std::max(0.0f, 1.0f - r.curveCover[i]);
    r.values[i].f = r.curveSum[i] + rest * r.ctrl->parameters()[i].defaultFloat;
  }
  if (applyRootMotion && (motion != glm::vec3(0.0f) || turn != 0.0f)) {
    Transform& tr = transform();
    tr.setPosition(tr.position() + tr.rotation() * (motion * tr.lossyScale()));
    if (turn != 0.0f) tr.setRotation(tr.rotation() * glm::angleAxis(turn, glm::vec3(0, 1, 0)));
  }

  // Pose: sample every clip with a share, blend, to model space.
  if (evaluatePose) {
    r.layers.clear();
    std::size_t slot = 0;
    auto sample = [&](const Playback& p, std::span<const float> w, float stateWeight) {
      r.forLeaves(p, w, stateWeight, [&](const AnimClip& clip, std::size_t, float weight) {
        if (weight <= 0.0f) return;
        std::vector<BoneTransform>& buf = r.samples[slot++];
        SamplingJob job{&clip, clip.clipTime(p.time * clip.length()), buf};
        job.run();
        r.layers.push_back({buf, weight});
      });
    };
    sample(r.cur, cw, 1.0f - fadeWeight);
    if (r.fading) sample(r.next, nw, fadeWeight);
    BlendingJob blend{r.layers, r.skel->restPose(), r.local};
    blend.run();
    r.model.resize(r.skel->boneCount());
    LocalToModelJob toModel{r.skel->parents(), r.local, r.model};
    toModel.run();
  }

  if (r.fading && r.fadeElapsed >= r.fadeDuration) {
    r.cur = r.next;
    r.fading = false;
  }

  // The IK request: every started, enabled component of this object may set goals.
  requestIK();
  if (!evaluatePose || r.generation != generation) return;
  if (!r.goals.empty()) solveIK();

  r.matrices.resize(r.model.size());
  for (std::size_t i = 0; i < r.model.size(); ++i)
    r.matrices[i] = glm::translate(glm::mat4(1.0f), r.model[i].translation) * glm::mat4_cast(r.model[i].rotation);
}

void Animator::requestIK() {
  Runtime& r = *rt_;
  r.goals = IKGoals{};
  GameObject& obj = gameObject();
  for (std::size_t i = 0; i < obj.components().size(); ++i) {
    Component* c = obj.components()[i].get();
    if (!ComponentAccess::keepsDefaultIK(*c) && c->isStarted() && c->isActiveAndEnabled())
      ComponentAccess::callIK(*c, r.goals);
  }
}

void Animator::solveIK() {
  Runtime& r = *rt_;
  const Skeleton& skel = *r.skel;
  const glm::mat4 toModel = transform().worldToLocal();
  const glm::quat invRotation = glm::inverse(transform().rotation());
  LocalToModelJob refresh{skel.parents(), r.local, r.model};
  // Goals weights were clamped by IKGoals, but a component may write the fields directly.
  auto weightOf = [](float w) { return IKGoals::clampWeight(std::isfinite(w) ? w : 0.0f); };

  bool moved = false;
  for (int h = 0; h < 2; ++h) {
    const Skeleton::HandChain& ch = skel.hand(IKHand(h));
    const IKGoals::Hand& goal = r.goals.hands[h];
    float w = weightOf(goal.positionWeight);
    if (!ch.valid() || w <= 0.0f) continue;
    glm::quat fixUpper, fixMiddle;
    TwoBoneIKJob job;
    job.start = &r.model[static_cast<std::size_t>(ch.upper)];
    job.middle = &r.model[static_cast<std::size_t>(ch.middle)];
    job.end = &r.model[static_cast<std::size_t>(ch.end)];
    job.target = glm::vec3(toModel * glm::vec4(goal.position, 1.0f));
    job.pole = ch.pole;
    job.weight = w;
    job.startCorrection = &fixUpper;
    job.middleCorrection = &fixMiddle;
    if (!job.run()) continue;
    r.local[static_cast<std::size_t>(ch.upper)].rotation *= fixUpper;
    r.local[static_cast<std::size_t>(ch.middle)].rotation *= fixMiddle;
    moved = true;
  }
  if (moved) refresh.run();

  moved = false;
  for (int h = 0; h < 2; ++h) {
    const Skeleton::HandChain& ch = skel.hand(IKHand(h));
    const IKGoals::Hand& goal = r.goals.hands[h];
    float w = weightOf(goal.rotationWeight);
    if (!ch.valid() || w <= 0.0f) continue;
    const std::size_t end = static_cast<std::size_t>(ch.end);
    const glm::quat want = glm::normalize(invRotation * goal.rotation);
    const glm::quat blended = glm::slerp(r.model[end].rotation, want, w);
    const glm::quat parent = r.model[static_cast<std::size_t>(skel.parents()[end])].rotation;
    r.local[end].rotation = glm::normalize(glm::inverse(parent) * blended);
    moved = true;
  }
  if (moved) refresh.run();

  const Skeleton::LookAt& la = skel.lookAt();
  float lw = weightOf(r.goals.lookAtWeight);
  if (la.valid() && lw > 0.0f) {
    glm::quat fix;
    LookAtJob job;
    job.joint = &r.model[static_cast<std::size_t>(la.bone)];
    job.forward = la.forward;
    job.target = glm::vec3(toModel * glm::vec4(r.goals.lookAtPosition, 1.0f));
    job.weight = lw;
    job.maxAngle = la.maxAngle;
    job.correction = &fix;
    if (job.run()) {
      r.local[static_cast<std::size_t>(la.bone)].rotation *= fix;
      refresh.run();
    }
  }
}

}  // namespace engine
