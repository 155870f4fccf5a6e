#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/input/InjectionDevice.h"
#include "engine/input/Input.h"

namespace {

using engine::InjectionDevice;
using engine::Input;

TEST(Input, AxesFollowHeldKeysWithTheirSmoothing) {
  // Default smoothing: 3 units a second toward a held key, 3 back to rest, a snap through 0 when
  // the opposite key takes over.
  struct Step {
    std::vector<const char*> down, up;
    float dt;
    float axis, raw;
  };
  const Step steps[] = {
      {{"Right"}, {}, 0.1f, 0.3f, 1.0f},
      {{}, {}, 0.1f, 0.6f, 1.0f},
      {{}, {}, 0.5f, 1.0f, 1.0f},  // never past 1
      {{}, {"Right"}, 0.1f, 0.7f, 0.0f},
      {{"Left"}, {}, 0.1f, -0.3f, -1.0f},  // snaps to 0 first
      {{"D"}, {}, 0.1f, 0.0f, 0.0f},       // both ways held: back toward rest (Left and D)
      {{}, {"Left", "D"}, 0.1f, 0.0f, 0.0f},
  };
  Input in;
  for (const Step& s : steps) {
    for (const char* k : s.down) in.keyDown(k);
    for (const char* k : s.up) in.keyUp(k);
    in.beginFrame(s.dt);
    EXPECT_NEAR(in.getAxis("Horizontal"), s.axis, 1e-5f);
    EXPECT_EQ(in.getAxisRaw("Horizontal"), s.raw);
    EXPECT_EQ(in.getAxis("Vertical"), 0.0f);
  }
}

TEST(Input, AnalogSticksPassTheirDeadZoneAndTheLargerInputWins) {
  Input in;
  in.setAnalog("Pad.LeftX", 0.15f);
  in.setAnalog("Pad.LeftY", 0.8f);  // pads report +Y down; Vertical is +1 up
  in.beginFrame(0.1f);
  EXPECT_EQ(in.getAxis("Horizontal"), 0.0f) << "inside the dead zone";
  EXPECT_FLOAT_EQ(in.getAxis("Vertical"), -0.8f);
  in.setAnalog("Pad.LeftX", -0.5f);
  in.keyDown("Right");
  in.beginFrame(0.1f);
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -0.5f) << "the stick beats the key's 0.3 so far";
  EXPECT_EQ(in.getAxisRaw("Horizontal"), 1.0f) << "raw: keys first";
  in.setAnalog("Pad.LeftX", 7.0f);
  in.beginFrame(0.1f);
  EXPECT_EQ(in.getAxis("Horizontal"), 1.0f) << "analog values are clamped to [-1, 1]";
}

TEST(Input, ButtonsAreHeldWentDownAndWentUpPerFrame) {
  Input in;
  struct Frame {
    std::vector<std::pair<const char*, bool>> events;  // control, down
    bool held, down, up;
  };
  const Frame frames[] = {
      {{{"J", true}}, true, true, false},
      {{}, true, false, false},
      {{{"Pad.A", true}}, true, false, false},  // a second control of a held button: no new press
      {{{"J", false}}, true, false, false},     // still held through the pad
      {{{"Pad.A", false}}, false, false, true},
      {{{"J", true}, {"J", false}}, false, true, true},  // tapped within one frame
      {{{"J", false}}, false, false, false},
  };
  int n = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(n++);
    for (auto [control, down] : f.events) down ? in.keyDown(control) : in.keyUp(control);
    in.beginFrame(1.0f / 60.0f);
    EXPECT_EQ(in.getButton("Punch"), f.held);
    EXPECT_EQ(in.getButtonDown("Punch"), f.down);
    EXPECT_EQ(in.getButtonUp("Punch"), f.up);
    EXPECT_FALSE(in.getButtonDown("Kick"));
  }
}

// Frames with nothing happening leave the input at rest; whatever comes next is seen as from
// any other state: a press, a release, a stick moved and let go, an axis easing back to rest.
TEST(Input, FromRestEveryChangeIsSeen) {
  Input in;
  struct Frame {
    std::vector<std::pair<const char*, bool>> keys;  // control, down
    float stickX;
    bool quiet, held, down, up;
    float axis;
  };
  const Frame frames[] = {
      {{}, 0.0f, true, false, false, false, 0.0f},
      {{}, 0.0f, true, false, false, false, 0.0f},
      {{{"J", true}}, 0.0f, false, true, true, false, 0.0f},
      {{{"J", false}}, 0.0f, true, false, false, true, 0.0f},
      {{}, 0.0f, true, false, false, false, 0.0f},
      {{{"Right", true}}, 0.0f, false, false, false, false, 0.3f},
      {{{"Right", false}}, 0.0f, true, false, false, false, 0.0f},  // falls back by 0.3 a frame
      {{}, 0.0f, true, false, false, false, 0.0f},
      {{}, 0.7f, false, false, false, false, 0.7f},
      {{}, 0.0f, true, false, false, false, 0.0f},
      {{{"J", true}, {"J", false}}, 0.0f, true, false, true, true, 0.0f},  // tapped within one frame
      {{}, 0.0f, true, false, false, false, 0.0f},
  };
  float stick = 0.0f;
  int n = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(n++);
    for (auto [control, down] : f.keys) down ? in.keyDown(control) : in.keyUp(control);
    if (f.stickX != stick) in.setAnalog("Pad.LeftX", stick = f.stickX);
    in.beginFrame(0.1f);
    EXPECT_EQ(in.quiet(), f.quiet);
    EXPECT_EQ(in.getButton("Punch"), f.held);
    EXPECT_EQ(in.getButtonDown("Punch"), f.down);
    EXPECT_EQ(in.getButtonUp("Punch"), f.up);
    EXPECT_NEAR(in.getAxis("Horizontal"), f.axis, 1e-5f);
  }
}

TEST(Input, UnknownNamesAreErrorsThatNameThem) {
  Input in;
  InjectionDevice device(in);
  auto message = [](auto&& f) {
    try {
      f();
    } catch (const std::invalid_argument& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_NE(message([&] { in.getAxis("Horizontl"); }).find("\"Horizontl\""), std::string::npos);
  EXPECT_NE(message([&] { in.getButtonDown("Jump"); }).find("\"Jump\" is not bound"), std::string::npos);
  EXPECT_NE(message([&] { device.press("Jump"); }).find("\"Jump\""), std::string::npos);
  EXPECT_NE(message([&] { device.holdAxis("Sideways", 1.0f); }).find("\"Sideways\""), std::string::npos);
}

TEST(Input, TheBackKeyAndReleasingEverything) {
  engine::World world;
  InjectionDevice device(world.input());
  device.back();
  world.tick(1.0f / 60.0f);
  EXPECT_TRUE(world.input().backPressed());
  world.tick(1.0f / 60.0f);
  EXPECT_FALSE(world.input().backPressed());

  device.press("Block");
  device.holdAxis("Vertical", -1.0f);
  world.tick(0.1f);
  EXPECT_TRUE(world.input().getButton("Block"));
  EXPECT_NEAR(world.input().getAxis("Vertical"), -0.3f, 1e-5f);
  world.input().releaseAll();
  world.tick(0.1f);
  EXPECT_FALSE(world.input().getButton("Block"));
  EXPECT_TRUE(world.input().getButtonUp("Block"));
  EXPECT_EQ(world.input().getAxisRaw("Vertical"), 0.0f);
}

// Reads buttons inside physics steps, as the keyboard step of a fighter does.
class PressReader : public engine::Component {
  ENGINE_COMPONENT(PressReader)
 public:
  int physicsDowns = 0;
  int frameDowns = 0;

 protected:
  void onPhysicsStep() override { physicsDowns += world().input().getButtonDown("Punch"); }
  void onFrame() override { frameDowns += world().input().getButtonDown("Punch"); }
};

// The press is made before the first frame of each case.
TEST(Input, EveryPhysicsStepUpToTheFirstFrameThatRunsOneSeesAPress) {
  struct Frame {
    float time, timeScale;
    int steps;  // physics steps the frame runs (checked)
    int physicsDowns, frameDowns;
  };
  struct Case {
    const char* what;
    std::vector<Frame> frames;
  };
  const float f = 1.0f / 60.0f;
  const Case cases[] = {
      {"one step", {{f, 1, 1, 1, 1}, {f, 1, 1, 0, 0}}},
      {"three steps all see it", {{3 * f, 1, 3, 3, 1}, {f, 1, 1, 0, 0}}},
      {"a tiny frame has no step: the next one sees it once", {{f / 4, 1, 0, 0, 1}, {f, 1, 1, 1, 0}, {f, 1, 1, 0, 0}}},
      {"slow motion", {{f, 0.25f, 0, 0, 1}, {f, 0.25f, 0, 0, 0}, {2 * f, 1, 2, 2, 0}, {f, 1, 1, 0, 0}}},
      // The pause's screens see it; the fight never does, not even once it resumes.
      {"paused", {{f, 0, 0, 0, 1}, {f, 0, 0, 0, 0}, {f, 1, 1, 0, 0}, {f, 1, 1, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::World world;
    auto& reader = world.create("fighter").addComponent<PressReader>();
    world.tick(0.0f);  // started
    InjectionDevice(world.input()).press("Punch");
    int i = 0;
    for (const Frame& fr : c.frames) {
      SCOPED_TRACE(testing::Message() << "frame " << i++);
      reader.physicsDowns = reader.frameDowns = 0;
      world.time().timeScale = fr.timeScale;
      world.tick(fr.time);
      ASSERT_EQ(world.time().physicsStepsThisFrame, fr.steps);
      EXPECT_EQ(reader.physicsDowns, fr.physicsDowns);
      EXPECT_EQ(reader.frameDowns, fr.frameDowns);
    }
  }
}

TEST(Input, TouchesCarryTheirFingerThroughDownMoveAndUp) {
  Input in;
  using Phase = engine::Touch::Phase;
  in.pointer({engine::PointerEvent::Type::Down, 3, {100, 200}});
  in.pointer({engine::PointerEvent::Type::Down, 5, {600, 50}});
  in.beginFrame(0.0f);
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touches()[0].id, 3);
  EXPECT_EQ(in.touches()[0].phase, Phase::Began);
  EXPECT_EQ(in.pointerEvents().size(), 2u);

  in.pointer({engine::PointerEvent::Type::Move, 3, {110, 190}});
  in.pointer({engine::PointerEvent::Type::Move, 3, {130, 180}});
  in.beginFrame(0.0f);
  EXPECT_EQ(in.touches()[0].phase, Phase::Moved);
  EXPECT_EQ(in.touches()[0].position, glm::vec2(130, 180));
  EXPECT_EQ(in.touches()[0].deltaPosition, glm::vec2(30, -20));
  EXPECT_EQ(in.touches()[1].phase, Phase::Stationary);

  in.pointer({engine::PointerEvent::Type::Up, 3, {131, 180}});
  in.beginFrame(0.0f);
  EXPECT_EQ(in.touches()[0].phase, Phase::Ended);
  in.beginFrame(0.0f);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches()[0].id, 5);
  EXPECT_TRUE(in.pointerEvents().empty());

  // Lifted and put down again within one frame: a new touch where it landed.
  in.pointer({engine::PointerEvent::Type::Up, 5, {600, 50}});
  in.pointer({engine::PointerEvent::Type::Down, 5, {10, 10}});
  in.pointer({engine::PointerEvent::Type::Move, 5, {12, 10}});
  in.beginFrame(0.0f);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches()[0].phase, Phase::Began);
  EXPECT_EQ(in.touches()[0].position, glm::vec2(12, 10));
}

}  // namespace

namespace {

// Keeps what each frame brings, and hands a frame of its own in place of it when told to.
struct FrameTap : engine::InputTap {
  std::vector<std::vector<engine::InputEvent>> seen;
  std::vector<float> steps;
  std::vector<engine::InputEvent> replacement;
  bool replace = false;
  void onFrameInput(float dt, std::vector<engine::InputEvent>& events) override {
    seen.push_back(events);
    steps.push_back(dt);
    if (replace) events = replacement;
  }
};

TEST(Input, ATapSeesEachFramesEventsInOrderAndCanPutOthersInTheirPlace) {
  using Kind = engine::InputEvent::Kind;
  Input in;
  FrameTap tap;
  in.setTap(&tap);
  in.keyDown("J");
  in.setAnalog("Pad.LeftX", 2.0f);  // queued clamped, as the frame will fold it in
  in.pointer({engine::PointerEvent::Type::Down, 4, {10.0f, 20.0f}});
  in.releaseAll();
  in.beginFrame(0.02f);
  in.beginFrame(0.01f);
  ASSERT_EQ(tap.seen.size(), 2u);
  const std::vector<engine::InputEvent> first = {{Kind::KeyDown, "J"},
                                                 {Kind::Analog, "Pad.LeftX", 1.0f},
                                                 {Kind::Pointer, "", 0.0f, {engine::PointerEvent::Type::Down, 4, {10.0f, 20.0f}}},
                                                 {Kind::ReleaseAll}};
  EXPECT_EQ(tap.seen[0], first);
  EXPECT_TRUE(tap.seen[1].empty()) << "each event is seen once";
  EXPECT_EQ(tap.steps, (std::vector<float>{0.02f, 0.01f}));

  // Played back: the devices' own presses reach nothing, the tap's do.
  tap.replace = true;
  tap.replacement = {{Kind::KeyDown, "K"}};
  in.keyDown("L");
  in.beginFrame(0.02f);
  EXPECT_TRUE(in.getButtonDown("Kick"));
  EXPECT_FALSE(in.getButton("Block"));
  in.setTap(nullptr);
  in.keyDown("L");
  in.beginFrame(0.02f);
  EXPECT_TRUE(in.getButton("Block"));
  EXPECT_EQ(tap.seen.size(), 3u);
}

}  // namespace
