/*
 * Turns animation messages into a list a test can inspect. The table leads from a message's name
 * to its handler, the handler wraps the argument with its kind, and the private record step stores
 * both with the current frame number.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace anim_test {

// Records the animation events its object receives, in order. Its message table is the one the
// playground clips' events are checked against.
class EventRecorder : public engine::Component {
  ENGINE_COMPONENT(EventRecorder)
 public:
  struct Call {
    std::string message;
    engine::MessageArg arg;
    uint64_t frame = 0;
  };
  std::vector<Call> calls;

  void Begin() { record("Begin", {}); }
  void Impact(float v) { record("Impact", engine::MessageArg::ofFloat(v)); }
  void Done() { record("Done", {}); }
  void Footstep(int foot) { record("Footstep", engine::MessageArg::ofInt(foot)); }
  void Hurt(const std::string& where) { record("Hurt", engine::MessageArg::ofString(where)); }

  int count(std::string_view message) const;
  int count(std::string_view message, int intArg) const;

  // A handler's parameter type fixes the argument an event must carry: Footstep takes an int, so a
  // clip giving it a string is refused at load.
  static inline const engine::Messages<EventRecorder> kMessages{
      {"Begin", &EventRecorder::Begin}, {"Impact", &EventRecorder::Impact}, {"Done", &EventRecorder::Done},
      {"Footstep", &EventRecorder::Footstep}, {"Hurt", &EventRecorder::Hurt}};
  const engine::MessageTable* messages() const override { return &kMessages; }

 private:
  void record(const char* m, engine::MessageArg a);
};

}  // namespace anim_test
