#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/InjectionDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// A component that UI controls are bound to by message name, logging each call.
class Director : public engine::Component {
  ENGINE_COMPONENT(Director)
 public:
  std::vector<std::string> calls;
  void PunchFunc(int value) { calls.push_back("PunchFunc " + std::to_string(value)); }
  void Restart() { calls.push_back("Restart"); }
  void OpenURL(const std::string& url) { calls.push_back("OpenURL " + url); }
  static inline const engine::Messages<Director> kMessages{
      {"PunchFunc", &Director::PunchFunc}, {"Restart", &Director::Restart}, {"OpenURL", &Director::OpenURL}};
  const engine::MessageTable* messages() const override { return &kMessages; }
};

// A world with an event system, a 1280x720 screen and one canvas (reference 1280x720, so one
// reference pixel is one screen pixel), and helpers that place elements by their top-left
// corner in pixels.
class UiFixture : public ::testing::Test {
 protected:
  engine::World world;
  engine::EventSystem& ui = engine::EventSystem::install(world);
  engine::InjectionDevice device{world.input()};
  engine::GameObject& canvasObject = world.create("Canvas");
  engine::Canvas& canvas = canvasObject.addComponent<engine::Canvas>();

  template <class T>
  T& place(const std::string& name, glm::vec2 topLeft, glm::vec2 size, engine::GameObject* parent = nullptr) {
    engine::GameObject& o = world.create(name, parent ? *parent : canvasObject);
    T& e = o.addComponent<T>();
    e.anchorMin = e.anchorMax = e.pivot = {0.0f, 0.0f};
    e.position = topLeft;
    e.size = size;
    return e;
  }

  void frame(float seconds = 1.0f / 60.0f) { world.tick(seconds); }
  // One frame in which finger id goes down and comes up at p.
  void tap(int id, glm::vec2 p) {
    device.touchDown(id, p);
    device.touchUp(id, p);
    frame();
  }
  void pressKey(const std::string& key) {
    device.key(key, true);
    frame();
    device.key(key, false);
    frame();
  }
};
