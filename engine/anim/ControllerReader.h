#pragma once
#include <string>

#include "engine/anim/AnimController.h"

namespace engine {

// Reads and checks a controller document into an AnimController (used by
// AnimController::parse). Throws AssetError at the first fault.
class ControllerReader {
 public:
  ControllerReader(const Skeleton& skeleton, const AnimController::ClipLookup& findClip)
      : skeleton_(skeleton), findClip_(findClip) {}

  AnimController read(std::string name, const JsonCursor& root);

 private:
  void readParameters(const JsonCursor& arr);
  void readState(const JsonCursor& c, AnimController::State& state);
  int readNode(const JsonCursor& c, bool isTree, AnimController::State& state, int depth);
  const AnimClip* readClip(const JsonCursor& c);
  AnimController::Transition readTransition(const JsonCursor& c, bool anyState);
  // The list's runs of transitions that open with the same condition.
  static std::vector<AnimController::LeadRun> leadRuns(const std::vector<AnimController::Transition>& list);
  AnimController::Condition readCondition(const JsonCursor& c);
  int floatParameter(const JsonCursor& c);
  int stateIndex(const JsonCursor& c);

  const Skeleton& skeleton_;
  const AnimController::ClipLookup& findClip_;
  AnimController out_;
};

}  // namespace engine
