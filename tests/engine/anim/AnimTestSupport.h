#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/IKGoals.h"
#include "engine/core/World.h"

namespace anim_test {

// Records the animation events its object receives, in order.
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

  static inline const engine::Messages<EventRecorder> kMessages{
      {"Begin", &EventRecorder::Begin}, {"Impact", &EventRecorder::Impact}, {"Done", &EventRecorder::Done},
      {"Footstep", &EventRecorder::Footstep}, {"Hurt", &EventRecorder::Hurt}};
  const engine::MessageTable* messages() const override { return &kMessages; }

 private:
  void record(const char* m, engine::MessageArg a);
};

// Sets the IK goals it is given at every IK request.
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

std::string assetsDir();
// The humanoid skeleton and the playground controller with its clips, loaded once.
const engine::AnimLibrary& playground();

// A world with one animated object playing the playground controller.
struct Actor {
  engine::World world;
  engine::GameObject* object = nullptr;
  engine::Animator* animator = nullptr;
  EventRecorder* recorder = nullptr;

  Actor();
  // Runs frames of dt real seconds for about `seconds` (at least one frame).
  void run(float seconds, float dt);
  void frame(float dt) { world.tick(dt); }
};

// A scratch folder, removed with its files when the test ends.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& path() const { return path_; }
  void write(const std::string& fileName, const std::string& text) const;

 private:
  std::string path_;
};

}  // namespace anim_test
