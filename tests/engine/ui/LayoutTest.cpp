#include "UiFixture.h"

using engine::ScreenRect;
using engine::UIElement;

namespace {

void expectRect(const ScreenRect& r, const ScreenRect& want) {
  EXPECT_NEAR(r.min.x, want.min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, want.min.y, 1e-3f);
  EXPECT_NEAR(r.max.x, want.max.x, 1e-3f);
  EXPECT_NEAR(r.max.y, want.max.y, 1e-3f);
}

struct ScreenCase {
  glm::vec2 screen;
  float scale;
  ScreenRect topLeft, bottomRight, topBar, centre, centreCorner;
};

// Reference 1280x720; the scale is min(w / 1280, h / 720), and the canvas grows along the
// longer direction (2560x1080 keeps the 1.5 of 1080 and gains width).
const ScreenCase kScreens[] = {
    {{1280, 720}, 1.0f, {{10, 20}, {110, 70}}, {{1070, 610}, {1270, 710}}, {{0, 0}, {1280, 40}},
     {{590, 310}, {690, 410}}, {{670, 310}, {690, 330}}},
    {{1920, 1080}, 1.5f, {{15, 30}, {165, 105}}, {{1605, 915}, {1905, 1065}}, {{0, 0}, {1920, 60}},
     {{885, 465}, {1035, 615}}, {{1005, 465}, {1035, 495}}},
    {{2560, 1080}, 1.5f, {{15, 30}, {165, 105}}, {{2245, 915}, {2545, 1065}}, {{0, 0}, {2560, 60}},
     {{1205, 465}, {1355, 615}}, {{1325, 465}, {1355, 495}}},
    {{800, 600}, 0.625f, {{6.25f, 12.5f}, {68.75f, 43.75f}}, {{668.75f, 531.25f}, {793.75f, 593.75f}},
     {{0, 0}, {800, 25}}, {{368.75f, 268.75f}, {431.25f, 331.25f}}, {{418.75f, 268.75f}, {431.25f, 281.25f}}},
};

}  // namespace

class Layout : public UiFixture {};

TEST_F(Layout, AnchoredRectsFollowTheCanvasScale) {
  UIElement& topLeft = place<engine::Image>("TopLeft", {10, 20}, {100, 50});

  auto& bottomRight = world.create("BottomRight", canvasObject).addComponent<engine::Image>();
  bottomRight.anchorMin = bottomRight.anchorMax = bottomRight.pivot = {1, 1};
  bottomRight.position = {-10, -10};
  bottomRight.size = {200, 100};

  auto& topBar = world.create("TopBar", canvasObject).addComponent<engine::Image>();
  topBar.anchorMin = {0, 0};
  topBar.anchorMax = {1, 0};
  topBar.pivot = {0.5f, 0};
  topBar.size = {0, 40};

  auto& centre = world.create("Centre", canvasObject).addComponent<engine::Image>();
  centre.size = {100, 100};

  // Through a plain object without an element, into the centre's top-right corner.
  engine::GameObject& group = world.create("Group", centre.gameObject());
  auto& corner = world.create("Corner", group).addComponent<engine::Image>();
  corner.anchorMin = corner.anchorMax = corner.pivot = {1, 0};
  corner.size = {20, 20};

  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    ui.setScreenSize(c.screen);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), c.scale);
    expectRect(topLeft.screenRect(), c.topLeft);
    expectRect(bottomRight.screenRect(), c.bottomRight);
    expectRect(topBar.screenRect(), c.topBar);
    expectRect(centre.screenRect(), c.centre);
    expectRect(corner.screenRect(), c.centreCorner);

    // The draw list lays out the same rectangles as the elements' own queries.
    for (const engine::UiDrawCommand& d : ui.drawList()) expectRect(d.rect, d.source->screenRect());
  }
}

// With a least size, small screens draw the canvas larger (up to the readable scale) and it
// lays out in less than its reference; screens that fit it readably keep the plain fit.
TEST_F(Layout, ALeastSizeDrawsSmallScreensLargerInLessRoom) {
  canvas.leastSize = {800, 500};
  auto& bottomRight = world.create("BottomRight", canvasObject).addComponent<engine::Image>();
  bottomRight.anchorMin = bottomRight.anchorMax = bottomRight.pivot = {1, 1};
  bottomRight.size = {100, 100};
  struct Case {
    glm::vec2 screen;
    float scale;  // max(fit, min(0.75, w / 800, h / 500))
  } cases[] = {
      {{1280, 720}, 1.0f},        // fits as it is
      {{960, 540}, 0.75f},        // fit 0.75 too
      {{640, 360}, 0.72f},        // fit 0.5; 360 / 500 holds it under 0.75
      {{1280, 360}, 0.72f},       // fit 0.5
      {{400, 720}, 0.5f},         // fit 0.3125; 400 / 800
      {{1600, 400}, 0.75f},       // fit 0.5556; the readable scale caps it
      {{300, 200}, 0.375f},       // 300 / 800, above the fit of 0.234
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    ui.setScreenSize(c.screen);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), c.scale);
    // Anchored at the screen's corner whatever the scale, drawn at it.
    expectRect(bottomRight.screenRect(), {c.screen - 100.0f * c.scale, c.screen});
  }
  canvas.leastSize = {0, 500};
  ui.setScreenSize({640, 360});
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f) << "a least size of 0 one way keeps the plain fit";
}

TEST_F(Layout, ScaledElementsLandOnTheScreenPositionTheyAreGiven) {
  ui.setScreenSize({1920, 1080});
  auto& area = place<engine::Image>("Area", {0, 360}, {640, 360});
  auto& knob = place<engine::Image>("Knob", {0, 0}, {40, 40}, &area.gameObject());
  knob.pivot = {0.5f, 0.5f};
  knob.transform().setLocalScale({2, 2, 1});

  knob.setScreenPosition({300, 800});
  EXPECT_NEAR(knob.screenPosition().x, 300, 1e-3f);
  EXPECT_NEAR(knob.screenPosition().y, 800, 1e-3f);
  // 40 reference pixels, times the canvas's 1.5, times the knob's own scale of 2.
  expectRect(knob.screenRect(), {{240, 740}, {360, 860}});
}

TEST_F(Layout, DrawListIsBackToFrontAcrossCanvasesAndLeavesOutHiddenParts) {
  // Created after the fixture's canvas, and drawn under it by sort order.
  engine::GameObject& backObject = world.create("BackCanvas");
  backObject.addComponent<engine::Canvas>().sortOrder = -1;
  auto& backdrop = world.create("Backdrop", backObject).addComponent<engine::Image>();
  backdrop.imageName = "rounded";

  auto& panel = place<engine::Image>("Panel", {0, 0}, {400, 300});
  auto& button = place<engine::Button>("Play", {10, 10}, {200, 50}, &panel.gameObject());
  auto& caption = place<engine::Text>("Caption", {0, 0}, {200, 50}, &button.gameObject());
  caption.text = "Play";
  caption.fontSize = 20;
  auto& hidden = place<engine::Image>("Hidden", {0, 0}, {10, 10}, &panel.gameObject());
  hidden.gameObject().setActive(false);
  auto& clear = place<engine::Image>("Clear", {0, 0}, {10, 10}, &panel.gameObject());
  clear.color.w = 0.0f;
  auto& bar = place<engine::Slider>("Bar", {10, 100}, {200, 20}, &panel.gameObject());
  bar.setValue(0.5f);
  button.interactable = false;
  ui.setScreenSize({2560, 1440});

  std::vector<std::pair<const UIElement*, engine::UiDrawCommand::Kind>> got;
  std::vector<engine::UiDrawCommand> list = ui.drawList();
  for (const auto& d : list) got.emplace_back(d.source, d.kind);
  using K = engine::UiDrawCommand::Kind;
  const std::vector<std::pair<const UIElement*, K>> want{
      {&backdrop, K::Quad}, {&panel, K::Quad}, {&button, K::Quad}, {&caption, K::Text},
      {&bar, K::Quad},  // track
      {&bar, K::Quad}}; // fill
  ASSERT_EQ(got, want);
  EXPECT_EQ(list[0].image, "rounded");
  EXPECT_EQ(list[2].color, button.colors.disabled);
  EXPECT_FLOAT_EQ(list[3].fontSize, 40.0f);  // 20 reference pixels at scale 2
  EXPECT_EQ(list[3].text, "Play");
  EXPECT_FLOAT_EQ(list[5].rect.size().x, 200.0f);  // half of the 400-pixel track

  backObject.setActive(false);
  EXPECT_EQ(ui.drawList().size(), 5u);
}

TEST(CanvasSetup, AReferenceResolutionThatIsNotPositiveIsRefusedNamingTheObject) {
  engine::World w;
  engine::GameObject& hud = w.create("Hud");
  hud.setActive(false);
  hud.addComponent<engine::Canvas>().referenceResolution = {1280, 0};
  try {
    hud.setActive(true);
    ADD_FAILURE() << "a canvas of height 0 was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"Hud\""), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("referenceResolution"), std::string::npos) << e.what();
  }
}
