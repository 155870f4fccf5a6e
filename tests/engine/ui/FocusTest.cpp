#include <map>

#include "UiFixture.h"

namespace {

// A row of three buttons and one under the middle one:
//     Left      Middle      Right
//               Below
struct Menu {
  std::map<std::string, engine::Button*> buttons;
  std::map<std::string, int> clicks;
};

}  // namespace

class Focus : public UiFixture {
 protected:
  Menu menu;
  void SetUp() override {
    const std::pair<const char*, glm::vec2> at[] = {
        {"Left", {100, 300}}, {"Middle", {500, 300}}, {"Right", {900, 300}}, {"Below", {520, 550}}};
    for (auto& [name, p] : at) {
      engine::Button& b = place<engine::Button>(name, p, {200, 60});
      std::string n = name;
      b.onClick.addListener([this, n] { ++menu.clicks[n]; });
      menu.buttons[name] = &b;
    }
  }
  engine::GameObject* obj(const std::string& name) { return &menu.buttons.at(name)->gameObject(); }
  std::string selectedName() const { return ui.selected() ? ui.selected()->name() : "(none)"; }
};

TEST_F(Focus, DirectionsMoveToTheNearestControlThatWay) {
  struct Case {
    const char* from;
    const char* key;
    const char* to;
  };
  const Case cases[] = {
      {"Middle", "Right", "Right"},      {"Middle", "Left", "Left"},  {"Middle", "Down", "Below"},
      {"Below", "Up", "Middle"},         {"Right", "Right", "Right"},  // nothing further: stays
      {"Left", "D", "Middle"},           {"Middle", "Pad.DPadLeft", "Left"}, {"Left", "S", "Below"},
      {"Right", "Pad.DPadDown", "Below"}, {"Below", "W", "Middle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " + " << c.key);
    ui.setSelected(obj(c.from));
    pressKey(c.key);
    EXPECT_EQ(selectedName(), c.to);
  }
}

TEST_F(Focus, NavigationSkipsHiddenUnreachableAndDisabledControls) {
  struct Case {
    const char* name;
    void (*change)(engine::Button&);
  };
  const Case cases[] = {
      {"hidden", [](engine::Button& b) { b.gameObject().setActive(false); }},
      {"not interactable", [](engine::Button& b) { b.interactable = false; }},
      {"not navigable", [](engine::Button& b) { b.navigable = false; }},
      {"disabled component", [](engine::Button& b) { b.enabled = false; }},
  };
  // Only the row: the button below would otherwise be the better match from Left.
  obj("Below")->setActive(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Button& middle = *menu.buttons.at("Middle");
    c.change(middle);
    ui.setSelected(obj("Left"));
    pressKey("Right");
    EXPECT_EQ(selectedName(), "Right");
    middle.gameObject().setActive(true);
    middle.interactable = middle.navigable = middle.enabled = true;
  }
}

TEST_F(Focus, SubmitClicksTheFocusedButtonOnly) {
  ui.setSelected(obj("Middle"));
  for (const char* key : {"Return", "Space", "Pad.A"}) pressKey(key);
  EXPECT_EQ(menu.clicks["Middle"], 3);
  menu.buttons.at("Middle")->interactable = false;
  pressKey("Return");
  EXPECT_EQ(menu.clicks["Middle"], 3);
  EXPECT_EQ(menu.clicks.size(), 1u);

  // With navigation off, keys do nothing.
  menu.buttons.at("Middle")->interactable = true;
  ui.sendNavigationEvents = false;
  pressKey("Return");
  pressKey("Right");
  EXPECT_EQ(menu.clicks["Middle"], 3);
  EXPECT_EQ(selectedName(), "Middle");
}

// Space on a focused button is that button's, and no dodge as well: a frame too short for a
// physics step submits the button, and the next physics step does not see the press.
class DodgeReader : public engine::Component {
  ENGINE_COMPONENT(DodgeReader)
 public:
  int dodges = 0;

 protected:
  void onPhysicsStep() override { dodges += world().input().getButtonDown("Dodge"); }
};

TEST_F(Focus, AKeyTheUiTookReachesNoPhysicsStep) {
  auto& reader = world.create("fighter").addComponent<DodgeReader>();
  ui.setSelected(obj("Middle"));
  device.key("Space", true);
  frame(1.0f / 600.0f);
  EXPECT_EQ(world.time().physicsStepsThisFrame, 0);
  EXPECT_EQ(menu.clicks["Middle"], 1);
  frame();
  device.key("Space", false);
  frame();
  EXPECT_EQ(reader.dodges, 0);
  // Without a focused button the same press is a dodge.
  ui.setSelected(nullptr);
  ui.firstSelected = nullptr;
  ui.sendNavigationEvents = false;
  device.key("Space", true);
  frame();
  EXPECT_EQ(reader.dodges, 1);
}

TEST_F(Focus, AHiddenSelectionIsClearedAndTheFirstElementComesBackOnAKey) {
  ui.firstSelected = obj("Left");
  ui.setSelected(obj("Middle"));
  EXPECT_TRUE(menu.buttons.at("Middle")->hasFocus());
  obj("Middle")->setActive(false);
  frame();
  EXPECT_EQ(ui.selected(), nullptr);
  EXPECT_FALSE(menu.buttons.at("Middle")->hasFocus());

  // With nothing selected, the first key selects firstSelected instead of moving or clicking.
  pressKey("Return");
  EXPECT_EQ(selectedName(), "Left");
  EXPECT_EQ(menu.clicks["Left"], 0);

  // A press on empty space drops the focus; a destroyed firstSelected is forgotten.
  tap(0, {1200, 700});
  EXPECT_EQ(ui.selected(), nullptr);
  world.destroy(*obj("Left"));
  frame();
  EXPECT_EQ(ui.firstSelected, nullptr);
  pressKey("Right");
  EXPECT_EQ(ui.selected(), nullptr);
}

TEST_F(Focus, AHeldStickMovesOnceThenRepeats) {
  // Five in a row: Left, Middle, Right and two more to the right.
  place<engine::Button>("Far", {1100, 300}, {60, 60});
  ui.setSelected(obj("Left"));
  device.analog("Pad.LeftX", 1.0f);
  // Frames of 0.15 s: the first move at once, the repeat after 0.4 s, then every 0.1 s.
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    frame(0.15f);
    seen.push_back(selectedName());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Middle", "Middle", "Middle", "Right", "Far"}));
  device.analog("Pad.LeftX", 0.3f);  // inside the threshold: released
  frame(0.15f);
  device.analog("Pad.LeftX", -1.0f);
  frame(0.15f);
  EXPECT_EQ(selectedName(), "Right");
}

TEST_F(Focus, AFocusedInteractableSliderStepsAlongItsAxis) {
  engine::Slider& volume = place<engine::Slider>("Volume", {500, 150}, {200, 20});
  volume.interactable = true;
  volume.setRange(0, 10);
  volume.setValue(5);
  ui.setSelected(&volume.gameObject());
  pressKey("Right");
  EXPECT_FLOAT_EQ(volume.value(), 6);
  volume.setWholeNumbers(true);
  pressKey("Left");
  pressKey("Left");
  EXPECT_FLOAT_EQ(volume.value(), 4);
  EXPECT_EQ(selectedName(), "Volume");
  pressKey("Down");  // across its axis the focus moves on
  EXPECT_EQ(selectedName(), "Middle");
}

// The ring is drawn over the focused control only, outside its rectangle by the gap, and
// follows the focus as it moves; a control whose ring width is 0 shows none.
TEST_F(Focus, TheFocusRingFramesTheFocusedControlOnly) {
  for (auto& [name, b] : menu.buttons) {
    b->focusRingWidth = 4.0f;
    b->focusRingGap = 2.0f;
    b->focusRingColor = {1.0f, 0.85f, 0.2f, 1.0f};
  }
  menu.buttons.at("Right")->focusRingWidth = 0.0f;
  auto ringOf = [this](const std::string& name) {
    std::vector<engine::ScreenRect> bars;
    for (const engine::UiDrawCommand& c : ui.drawList())
      if (c.source == menu.buttons.at(name) && c.color == glm::vec4(1.0f, 0.85f, 0.2f, 1.0f)) bars.push_back(c.rect);
    return bars;
  };
  frame();
  for (const char* name : {"Left", "Middle", "Right", "Below"}) EXPECT_TRUE(ringOf(name).empty()) << name;

  ui.setSelected(obj("Middle"));
  const std::vector<engine::ScreenRect> ring = ringOf("Middle");
  ASSERT_EQ(ring.size(), 4u);
  engine::ScreenRect outer = ring[0];
  for (const engine::ScreenRect& r : ring) {
    outer.min = glm::min(outer.min, r.min);
    outer.max = glm::max(outer.max, r.max);
    // No bar covers the button itself (500..700 x 300..360).
    EXPECT_TRUE(r.max.x <= 498.0f || r.min.x >= 702.0f || r.max.y <= 298.0f || r.min.y >= 362.0f);
  }
  EXPECT_EQ(outer.min, glm::vec2(494.0f, 294.0f));
  EXPECT_EQ(outer.max, glm::vec2(706.0f, 366.0f));
  EXPECT_TRUE(ringOf("Left").empty());

  pressKey("Right");
  EXPECT_EQ(selectedName(), "Right");
  EXPECT_TRUE(ringOf("Middle").empty());
  EXPECT_TRUE(ringOf("Right").empty()) << "a ring width of 0 draws none";
}
