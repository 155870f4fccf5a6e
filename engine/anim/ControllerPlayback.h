#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/anim/AnimController.h"

namespace engine {

// One controller's state machine running for one animator: the parameter values, the state
// that plays and the one being faded to, their times and their leaves' weights. The Animator
// owns it and turns what it says into events, curves, root motion and the pose. The
// controller must outlive it (or the next reset).
class ControllerPlayback {
 public:
  // One state playing: its normalised time now and before the last step.
  struct StateTime {
    int state = -1;
    double time = 0.0;
    double prev = 0.0;
    bool fresh = true;  // entered and not yet stepped: its first instant still has to fire
  };

  // Plays controller from its default state at time 0, every parameter at its default; null
  // stops. Sizes every buffer here, so that a step allocates nothing.
  void reset(const AnimController* controller);
  const AnimController* controller() const { return ctrl_; }
  // One value per parameter of the controller, in its order (empty without one).
  std::vector<AnimController::Value>& values() { return values_; }
  const std::vector<AnimController::Value>& values() const { return values_; }

  // One step of dt animator seconds (>= 0, finite): a transition when no cross-fade runs,
  // the leaf weights of the playing states, their times and the fade's progress.
  void advance(float dt);
  // The states' first instants have fired: called once their events are gathered.
  void markFired();
  // Ends a cross-fade that has run its course: the incoming state becomes the current one.
  void finishFade();

  const StateTime& current() const { return cur_; }
  const StateTime& incoming() const { return next_; }  // meaningful while fading()
  bool fading() const { return fading_; }
  // The incoming state's share of the pose at the last step, in [0, 1]; 0 without a fade.
  float fadeWeight() const { return fadeWeight_; }
  // The leaves of a playing state at the last step: a weight per leaf of the state (summing to
  // 1), and the indices of those with weight above 0, ascending.
  struct LeafSet {
    std::span<const float> weights;
    std::span<const uint32_t> active;
  };
  const LeafSet& currentLeaves() const { return curLeaves_; }
  const LeafSet& incomingLeaves() const { return nextLeaves_; }  // empty without a fade
  const AnimController::State& state(const StateTime& p) const {
    return ctrl_->states()[static_cast<std::size_t>(p.state)];
  }
  // Seconds of one lap of the current state for the parameters as they are now.
  float currentLength();

  // Visits every leaf of a playing state that has weight, in leaf order: f(clip, leafIndex,
  // leafWeight x stateWeight). leaves is that state's set.
  template <class F>
  void forLeaves(const StateTime& p, const LeafSet& leaves, float stateWeight, F&& f) const {
    const AnimController::State& s = state(p);
    for (const uint32_t i : leaves.active) f(*s.leaves[i], i, leaves.weights[i] * stateWeight);
  }

 private:
  // Leaf weights are a function of the state and the parameters its blend nodes read, which
  // mostly hold still from frame to frame: each weight buffer remembers what it was worked out
  // for (the inputs' bits), and a step with the same ones keeps it.
  struct WeightMemo {
    int state = -1;
    std::vector<uint32_t> inputs;
    float length = 0.0f;  // the state's length for those weights
    // The leaves with weight above 0 (the first activeCount entries): most of a blend tree's
    // leaves have none at any moment, and every pass over the leaves would look at each.
    uint32_t* active = nullptr;  // room for every leaf, in actives_
    std::size_t activeCount = 0;
  };

  // Fills out with the state's leaf weights and returns its length for them.
  float leafWeightsFor(int stateIndex, std::span<float> out, WeightMemo& memo);
  void enter(StateTime& p, int stateIndex, float offset);
  // The index of t's first condition that does not hold; conditions.size() when all hold.
  std::size_t firstFailing(const AnimController::Transition& t) const;
  // Takes the first transition of list whose conditions hold and whose exit time is reached;
  // runs are list's lead runs.
  bool takeFirstOpen(std::span<const AnimController::Transition> list, std::span<const AnimController::LeadRun> runs,
                     bool anyState);
  bool exitReached(const AnimController::Transition& t) const;
  void take(const AnimController::Transition& t);
  void evaluateTransitions();
  void step(StateTime& p, float stateLength, float dt);

  const AnimController* ctrl_ = nullptr;
  std::vector<AnimController::Value> values_;
  StateTime cur_, next_;
  bool fading_ = false;
  float fadeElapsed_ = 0.0f, fadeDuration_ = 0.0f, fadeWeight_ = 0.0f;
  // One block each for the playing, incoming and scratch weights, and for both memos' active
  // leaves: a fight builds 62 animators.
  std::vector<float> weights_;
  std::vector<uint32_t> actives_;
  LeafSet curLeaves_, nextLeaves_;
  WeightMemo curMemo_, nextMemo_;
};

}  // namespace engine
