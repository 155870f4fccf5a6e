#pragma once
#include "engine/anim/IKGoals.h"
#include "engine/core/Component.h"

namespace anim_test {

// Answers every IK request with the goals it holds.
class GoalSetter : public engine::Component {
  ENGINE_COMPONENT(GoalSetter)
 public:
  engine::IKGoals goals;
  int requests = 0;

 protected:
  void onIK(engine::IKGoals& g) override {
    ++requests;
    g = goals;
  }
};

}  // namespace anim_test
