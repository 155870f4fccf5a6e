/*
 * Drives the UI with injected touches and mouse moves and checks which element each one reaches
 * and which events come of it. Input is queued on a device and takes effect when a frame runs, so
 * the tests run a frame before they look at button states, click counts or event logs. Hit testing
 * is covered first, by querying points directly, then clicks, held presses, drags and several
 * fingers at once. The last tests cover message bindings: what is refused when bound, what is
 * called on a click, and what remains once the target object is destroyed.
 */
#include <sstream>

#include "UiFixture.h"

using engine::EventTriggerType;
using engine::PointerEventData;

namespace {

const char* typeName(EventTriggerType t) {
  switch (t) {
    case EventTriggerType::PointerDown: return "down";
    case EventTriggerType::PointerUp: return "up";
    case EventTriggerType::PointerClick: return "click";
    case EventTriggerType::BeginDrag: return "begin";
    case EventTriggerType::Drag: return "drag";
    case EventTriggerType::EndDrag: return "end";
  }
  // Reached only for a value outside the cases above; it keeps the function returning a string
  // that shows up in a failed log comparison.
  return "?";
}

// Logs every event a trigger gets as "name type id x,y" (+ " d dx,dy" for drags).
void record(engine::EventTrigger& trigger, const std::string& name, std::vector<std::string>& log) {
  // One listener per event type, each with its own copy of the name and type. The log is held by
  // reference, so it must outlive every event the trigger still gets. Passing the same log for
  // several triggers records their events in the order they arrive, across triggers.
  for (EventTriggerType t : {EventTriggerType::PointerDown, EventTriggerType::PointerUp, EventTriggerType::PointerClick,
                             EventTriggerType::BeginDrag, EventTriggerType::Drag, EventTriggerType::EndDrag})
    trigger.on(t).addListener([&log, name, t](const PointerEventData& e) {
      std::ostringstream s;
      s << name << " " << typeName(t) << " " << e.pointerId << " " << e.position.x << "," << e.position.y;
      if (t == EventTriggerType::Drag) s << " d " << e.delta.x << "," << e.delta.y;
      log.push_back(s.str());
    });
}

}  // namespace

class Pointer : public UiFixture {};

TEST_F(Pointer, HitTestingPicksTheTopmostShownRaycastTarget) {
  // A canvas created first but sorted above the fixture's.
  engine::GameObject& highObject = world.create("High");
  highObject.addComponent<engine::Canvas>().sortOrder = 5;
  auto& overlay = world.create("Overlay", highObject).addComponent<engine::Image>();
  // Pins the anchors and pivot to the top left, so position and size read as plain coordinates:
  // the overlay covers 250 to 400 both ways and overlaps Front, which ends at 300, in the corner
  // from 250 to 300.
  overlay.anchorMin = overlay.anchorMax = overlay.pivot = {0, 0};
  overlay.position = {250, 250};
  overlay.size = {150, 150};

  // The size of zero is replaced by the stretch, so this covers the whole canvas and catches each
  // point on the screen that nothing above it takes.
  auto& back = place<engine::Image>("Back", {0, 0}, {0, 0});
  back.stretchToParent();
  auto& front = place<engine::Image>("Front", {100, 100}, {200, 200});
  // This and the next two elements have Front's exact rectangle and are created after it, so each
  // would win at (150, 150) if it counted. Each is passed over for a different reason: inactive,
  // not a raycast target, or a text.
  place<engine::Image>("HiddenOnTop", {100, 100}, {200, 200}).gameObject().setActive(false);
  place<engine::Image>("Ghost", {100, 100}, {200, 200}).raycastTarget = false;
  place<engine::Text>("Label", {100, 100}, {200, 200}).text = "a label takes no hits";

  struct Case {
    glm::vec2 at;
    const engine::UIElement* hit;
  };
  const Case cases[] = {
      {{50, 50}, &back},     {{150, 150}, &front},  {{100, 100}, &front},  // left and top edges are inside
      {{300, 150}, &back},                                                  // the right edge is not
      {{275, 275}, &overlay}, {{399, 399}, &overlay}, {{500, 500}, &back},
      {{1300, 10}, nullptr},  // off the screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    EXPECT_EQ(ui.raycast(c.at), c.hit);
  }
  highObject.setActive(false);
  // The same point hit the overlay in the table. With the overlay's object inactive it falls to
  // Front, since 275 is still below Front's edge at 300.
  EXPECT_EQ(ui.raycast({275, 275}), &front);
  // Disabling the canvas component alone, with its object still active, takes its elements out of
  // hit testing. The other canvas is already inactive, so even the full-size Back is not found.
  canvas.enabled = false;
  EXPECT_EQ(ui.raycast({50, 50}), nullptr);
}

TEST_F(Pointer, AButtonClicksOnlyWhenUpComesOverTheButtonItWentDownOn) {
  struct Step {
    enum { Down, Move, Up, FocusLost } kind;
    glm::vec2 at;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool interactable;
    int clicksA, clicksB;
  };
  // A covers 100 to 300 across and 100 to 150 down, B the same height from 400 to 600. The icon is
  // the 40 by 40 square at A's top left corner, so onIcon lies over both the icon and A.
  const glm::vec2 onA{150, 125}, onB{450, 125}, onIcon{120, 110}, outside{800, 600};
  const std::vector<Case> cases{
      {"down and up on A", {{Step::Down, onA}, {Step::Up, onA}}, true, 1, 0},
      {"down on A, up on B", {{Step::Down, onA}, {Step::Move, onB}, {Step::Up, onB}}, true, 0, 0},
      {"out and back before up", {{Step::Down, onA}, {Step::Move, outside}, {Step::Move, onA}, {Step::Up, onA}}, true, 1, 0},
      {"down outside, up on A", {{Step::Down, outside}, {Step::Move, onA}, {Step::Up, onA}}, true, 0, 0},
      {"through an image on the button", {{Step::Down, onIcon}, {Step::Up, onIcon}}, true, 1, 0},
      {"not interactable", {{Step::Down, onA}, {Step::Up, onA}}, false, 0, 0},
      {"focus lost while held, lifted after", {{Step::Down, onA}, {Step::FocusLost, onA}, {Step::Up, onA}}, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a world, event system and device of its own instead of the fixture's, so no
    // press, focus or click count carries over from one case to the next.
    engine::World w;
    auto& sys = engine::EventSystem::install(w);
    engine::InjectionDevice dev(w.input());
    engine::GameObject& root = w.create("Canvas");
    root.addComponent<engine::Canvas>();
    auto button = [&](const char* name, glm::vec2 at, int& clicks) -> engine::Button& {
      auto& b = w.create(name, root).addComponent<engine::Button>();
      b.anchorMin = b.anchorMax = b.pivot = {0, 0};
      b.position = at;
      b.size = {200, 50};
      // The captured name is a reference parameter, so the listener counts into the caller's
      // variable and stays valid after this lambda returns.
      b.onClick.addListener([&clicks] { ++clicks; });
      return b;
    };
    int clicksA = 0, clicksB = 0;
    engine::Button& a = button("A", {100, 100}, clicksA);
    button("B", {400, 100}, clicksB);
    a.interactable = c.interactable;
    // A child of A and a raycast target by default, so a press at onIcon lands on the icon first
    // and has to be passed up to the button for A to count the click.
    auto& icon = w.create("Icon", a.gameObject()).addComponent<engine::Image>();
    icon.anchorMin = icon.anchorMax = icon.pivot = {0, 0};
    icon.size = {40, 40};
    for (const Step& s : c.steps) {
      if (s.kind == Step::Down) dev.touchDown(3, s.at);
      if (s.kind == Step::Move) dev.touchMove(3, s.at);
      if (s.kind == Step::Up) dev.touchUp(3, s.at);
      if (s.kind == Step::FocusLost) w.input().releaseAll();
      // One tick per step, so down, move and up are handled in separate frames rather than as one
      // batch.
      w.tick(1.0f / 60);
      // Checked right after the cancel, because the later up would leave no press either and hide
      // a cancel that did nothing.
      if (s.kind == Step::FocusLost) {
        EXPECT_EQ(sys.pressedBy(3), nullptr) << "the cancel let go of nothing";
      }
    }
    EXPECT_EQ(clicksA, c.clicksA);
    EXPECT_EQ(clicksB, c.clicksB);
    EXPECT_EQ(sys.pressedBy(3), nullptr);
  }
}

TEST_F(Pointer, AHeldButtonShowsPressedOnlyWhileThePointerIsOverIt) {
  auto& b = place<engine::Button>("B", {100, 100}, {200, 50});
  device.touchDown(0, {150, 120});
  frame();
  EXPECT_EQ(b.state(), engine::SelectionState::Pressed);
  device.touchMove(0, {600, 600});
  frame();
  EXPECT_EQ(b.state(), engine::SelectionState::Selected);  // the press gave it the focus
  device.touchUp(0, {600, 600});
  frame();
  // Takes away the focus left by the press, so that the state checked below comes from hovering
  // alone.
  ui.setSelected(nullptr);
  // The mouse highlights what it is over without a press.
  world.input().pointer({engine::PointerEvent::Type::Move, engine::kMousePointerId, {120, 110}});
  frame();
  EXPECT_EQ(b.state(), engine::SelectionState::Highlighted);
}

TEST_F(Pointer, TwoFingersHoldTwoTriggersAtOnce) {
  // The joystick area on the left half, the punch button on the right, bound by message.
  auto& stickArea = place<engine::Image>("StickArea", {0, 0}, {640, 720});
  stickArea.color.w = 0.0f;  // invisible, but still a raycast target
  auto& stick = stickArea.gameObject().addComponent<engine::EventTrigger>();
  auto& punchImage = place<engine::Image>("Punch", {1000, 500}, {150, 150});
  auto& punch = punchImage.gameObject().addComponent<engine::EventTrigger>();
  Director& director = world.create("Director").addComponent<Director>();
  punch.on(EventTriggerType::PointerDown).bind(director, "PunchFunc", engine::MessageArg::ofInt(1));
  punch.on(EventTriggerType::PointerUp).bind(director, "PunchFunc", engine::MessageArg::ofInt(0));
  std::vector<std::string> log;
  // Both triggers write to one log, which makes the order of events between the two fingers part
  // of what is checked.
  record(stick, "stick", log);
  record(punch, "punch", log);

  device.touchDown(1, {200, 400});
  device.touchDown(2, {1050, 550});
  frame();
  device.touchMove(1, {260, 400});
  // Finger 2 lifts while finger 1 is still dragging; the stick's press must go on undisturbed, as
  // the later drag and up in the log show.
  device.touchUp(2, {1050, 550});
  frame();
  device.touchMove(1, {300, 380});
  frame();
  device.touchUp(1, {300, 380});
  frame();

  // The first move yields both a begin and a drag, with the delta counted from the press: 260 -
  // 200 = 60. The stick still gets a click after 100 pixels of dragging, because the finger lifts
  // over the same area, and the end of the drag comes after the up and the click.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "stick down 1 200,400",
                     "punch down 2 1050,550",
                     "stick begin 1 260,400",
                     "stick drag 1 260,400 d 60,0",
                     "punch up 2 1050,550",
                     "punch click 2 1050,550",
                     "stick drag 1 300,380 d 40,-20",
                     "stick up 1 300,380",
                     "stick click 1 300,380",
                     "stick end 1 300,380",
                 }));
  EXPECT_EQ(director.calls, (std::vector<std::string>{"PunchFunc 1", "PunchFunc 0"}));
}

TEST_F(Pointer, DragsCarryDeltasAndStayWithTheTriggerThatTookTheDown) {
  auto& area = place<engine::Image>("Area", {0, 0}, {200, 200});
  auto& trigger = area.gameObject().addComponent<engine::EventTrigger>();
  std::vector<glm::vec2> deltas, presses;
  int begins = 0, ends = 0;
  trigger.on(EventTriggerType::BeginDrag).addListener([&](const PointerEventData&) { ++begins; });
  trigger.on(EventTriggerType::EndDrag).addListener([&](const PointerEventData&) { ++ends; });
  trigger.on(EventTriggerType::Drag).addListener([&](const PointerEventData& e) {
    deltas.push_back(e.delta);
    presses.push_back(e.pressPosition);
  });

  device.touchDown(0, {100, 100});
  frame();
  device.touchMove(0, {110, 105});
  device.touchMove(0, {110, 105});  // no movement: no drag
  device.touchMove(0, {500, 100});  // far outside the area: still this trigger's
  frame();
  device.touchUp(0, {505, 90});     // the last stretch arrives as a drag before the up
  frame();
  // Each delta runs from the previous position, not from the press: 110 - 100 = 10, then 500 - 110
  // = 390, then 505 - 500 = 5. The moves queued in one frame stay separate events instead of being
  // merged.
  EXPECT_EQ(deltas, (std::vector<glm::vec2>{{10, 5}, {390, -5}, {5, -10}}));
  // The press position stays where the finger went down for the whole drag.
  EXPECT_EQ(presses, (std::vector<glm::vec2>(3, {100, 100})));
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);

  // A tap without movement neither begins nor ends a drag.
  tap(0, {50, 50});
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
}

TEST_F(Pointer, BindingChecksTheMessageWhenBound) {
  Director& director = world.create("Director").addComponent<Director>();
  engine::Button& restart = place<engine::Button>("Restart", {0, 0}, {100, 100});
  struct Case {
    const char* message;
    engine::MessageArg arg;
    std::vector<std::string> mustSay;
  };
  // A name that differs only in case, a string where an int is wanted, though it reads as a
  // number, and a missing argument. Each error has to name the component, the message and what was
  // wrong.
  const Case bad[] = {
      {"Punchfunc", engine::MessageArg::ofInt(1), {"Director", "\"Punchfunc\"", "kMessages"}},
      {"PunchFunc", engine::MessageArg::ofString("1"), {"Director", "\"PunchFunc\"", "string", "int"}},
      {"OpenURL", engine::MessageArg::none(), {"Director", "\"OpenURL\"", "string"}},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.message);
    try {
      restart.onClick.bind(director, c.message, c.arg);
      ADD_FAILURE() << "binding did not throw";
    } catch (const std::invalid_argument& e) {
      for (const std::string& word : c.mustSay) EXPECT_NE(std::string(e.what()).find(word), std::string::npos) << e.what();
    }
  }
  // A component class with no message table at all.
  EXPECT_THROW(restart.onClick.bind(restart, "Restart"), std::invalid_argument);
  // A refused binding must leave nothing behind, or the tap below would call it as well.
  EXPECT_EQ(restart.onClick.listenerCount(), 0u);

  // Good bindings: a method without an argument ignores one, an int serves a float.
  restart.onClick.bind(director, "Restart", engine::MessageArg::ofInt(3));
  restart.onClick.bind(director, "OpenURL", engine::MessageArg::ofString("https://example.org/privacy"));
  tap(0, {50, 50});
  // One tap calls both bindings in the order they were bound, and Restart is recorded without the
  // 3 it was given.
  EXPECT_EQ(director.calls, (std::vector<std::string>{"Restart", "OpenURL https://example.org/privacy"}));
}

TEST_F(Pointer, ABindingToADestroyedObjectIsDroppedNotCalled) {
  engine::Button& home = place<engine::Button>("Home", {0, 0}, {100, 100});
  engine::GameObject& holder = world.create("Director");
  home.onClick.bind(holder.addComponent<Director>(), "Restart");
  int clicks = 0;
  home.onClick.addListener([&] { ++clicks; });
  // Only the binding's target goes; the button and its plain listener live on.
  world.destroy(holder);
  frame();
  tap(0, {50, 50});
  EXPECT_EQ(clicks, 1);
  // The count falls from two to one, so the dead binding has been removed from the list and not
  // merely skipped during the call.
  EXPECT_EQ(home.onClick.listenerCount(), 1u);
}
