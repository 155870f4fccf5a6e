#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace enginetest {

// A component that writes each call it gets to a shared list as "<label>.<call>", and runs an
// optional action inside any hook, so a test can change the world mid-phase.
class Probe : public engine::Component {
  ENGINE_COMPONENT(Probe)
 public:
  using Calls = std::vector<std::string>;
  Probe(Calls& calls, std::string label) : calls_(&calls), label_(std::move(label)) {}

  std::function<void()> atCreate, atStart, atPhysics, atFrame, atPing, atDestroy;

  void Ping() { hook("Ping", atPing); }
  void Pong() { hook("Pong", atPing); }
  void Scaled(float) { hook("Scaled", {}); }
  static inline const engine::Messages<Probe> kMessages{
      {"Ping", &Probe::Ping}, {"Pong", &Probe::Pong}, {"Scaled", &Probe::Scaled}};
  const engine::MessageTable* messages() const override { return &kMessages; }

 protected:
  void onCreate() override { hook("create", atCreate); }
  void onStart() override { hook("start", atStart); }
  void onPhysicsStep() override { hook("physics", atPhysics); }
  void onFrame() override { hook("frame", atFrame); }
  void onDestroy() override { hook("destroy", atDestroy); }

 private:
  void hook(const char* what, const std::function<void()>& action) {
    calls_->push_back(label_ + "." + what);
    if (action) action();
  }
  Calls* calls_;
  std::string label_;
};

// Counts how often a label's call appears.
inline int countOf(const Probe::Calls& calls, const std::string& entry) {
  int n = 0;
  for (auto& c : calls) n += c == entry;
  return n;
}

}  // namespace enginetest
