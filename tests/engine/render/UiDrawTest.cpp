// The UI model drawn over the frame: panels, a bar, a button that changes when hovered, text
// in the game's font, all scaled from the 1280x720 reference canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

constexpr glm::ivec2 kSize{640, 360};  // half the reference: everything draws at half size

class UiDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::WindowOptions o;
    o.width = kSize.x;
    o.height = kSize.y;
    window = std::make_unique<engine::Window>(o);
    renderer = std::make_unique<engine::Renderer>();
    painter = std::make_unique<engine::UiPainter>(&world.log());
    events = &engine::EventSystem::install(world);
    events->setScreenSize(glm::vec2(kSize));
    canvas = &world.create("Canvas");
    canvas->addComponent<engine::Canvas>();
  }
  template <class T>
  T& element(const char* name, glm::vec2 position, glm::vec2 size, glm::vec4 colour) {
    engine::GameObject& o = world.create(name, *canvas);
    auto& e = o.addComponent<T>();
    e.anchorMin = e.anchorMax = {0.0f, 0.0f};
    e.pivot = {0.0f, 0.0f};
    e.position = position;  // reference pixels from the top left
    e.size = size;
    e.color = colour;
    return e;
  }
  std::vector<uint8_t> draw() {
    world.tick(1.0f / 60.0f);
    renderer->render(world, kSize, 0.0);
    painter->draw(events->drawList(), kSize);
    return renderer->readPixels(kSize);
  }
  // Pixel at screen pixels (not reference pixels).
  static glm::vec3 at(const std::vector<uint8_t>& f, int x, int y) {
    const uint8_t* p = &f[(std::size_t(y) * kSize.x + std::size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<engine::UiPainter> painter;
  engine::World world;
  engine::EventSystem* events = nullptr;
  engine::GameObject* canvas = nullptr;
};

TEST_F(UiDrawTest, BarsPanelsButtonsAndTextLandWhereTheCanvasPutsThem) {
  element<engine::Image>("Panel", {40, 40}, {400, 200}, {0.1f, 0.3f, 0.8f, 1.0f}).imageName = "rounded";
  auto& bar = element<engine::Slider>("Health", {40, 300}, {400, 40}, {0.2f, 0.2f, 0.2f, 1.0f});
  bar.fillColor = {0.9f, 0.1f, 0.1f, 1.0f};
  bar.setRange(0.0f, 100.0f);
  bar.setValue(25.0f);
  auto& label = element<engine::Text>("Title", {600, 40}, {600, 120}, {1, 1, 1, 1});
  label.text = "ROUND 1";
  label.fontSize = 96.0f;
  element<engine::Button>("Play", {700, 400}, {300, 100}, {0.1f, 0.7f, 0.2f, 1.0f});

  std::vector<uint8_t> f = draw();
  // Panel at (40..440, 40..240) reference = (20..220, 20..120) screen: blue inside, round corners.
  EXPECT_GT(at(f, 120, 70).z, 0.7f);
  EXPECT_LT(at(f, 20, 20).z, 0.3f) << "the rounded panel's corner is square";
  // Bar at 25 %: red over its first quarter, track grey after.
  glm::vec3 filled = at(f, 40, 160), empty = at(f, 180, 160);
  EXPECT_GT(filled.x, 0.8f);
  EXPECT_LT(filled.y, 0.2f);
  EXPECT_LT(empty.x, 0.3f);
  EXPECT_GT(empty.x, 0.1f);
  // Text: glyph pixels, and gaps between them, inside the title's box, nothing white outside.
  int lit = 0, total = 0;
  for (int y = 20; y < 80; ++y)
    for (int x = 300; x < 600; ++x, ++total) lit += at(f, x, y).x > 0.6f;
  EXPECT_GT(lit, total / 20) << "no text drawn";
  EXPECT_LT(lit, total / 2) << "the text is a block, not glyphs";
  EXPECT_LT(at(f, 300, 100).x, 0.3f);
  // The button fills its box.
  EXPECT_GT(at(f, 425, 225).y, 0.6f);
}

TEST_F(UiDrawTest, HoveredButtonLooksDifferentFromANormalOne) {
  auto& play = element<engine::Button>("Play", {100, 100}, {300, 100}, {0.2f, 0.8f, 0.3f, 1.0f});
  play.colors.highlighted = {0.5f, 0.5f, 0.5f, 1.0f};
  glm::vec3 normal = at(draw(), 125, 75);
  world.input().pointer({engine::PointerEvent::Type::Move, engine::kMousePointerId, {125.0f, 75.0f}});
  glm::vec3 hovered = at(draw(), 125, 75);
  EXPECT_GT(normal.y - hovered.y, 0.2f) << "hover does not show";
}

TEST_F(UiDrawTest, UnknownImageIsReportedOnceByName) {
  std::vector<std::string> warnings;
  world.log().setStderr(false);
  world.log().addListener([&](engine::LogLevel l, std::string_view line) {
    if (l == engine::LogLevel::Warning) warnings.emplace_back(line);
  });
  element<engine::Image>("Badge", {0, 0}, {100, 100}, {1, 1, 1, 1}).imageName = "no-such-texture";
  draw();
  draw();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no-such-texture"), std::string::npos) << warnings[0];
}

// The smallest text the game draws is 10 pixels high. There the stem of an "i" or an "l" is
// thinner than a pixel, and with the pen between pixel centres it once drew nothing at all
// ("Mika La ne"). Every glyph with ink, repeated along a line so that it lands at many
// fractions of a pixel, must light a pixel inside its quad every time.
TEST_F(UiDrawTest, EveryGlyphShowsAtTheSmallestSizesWhereverItLands) {
  const engine::Font& font = painter->font(false);
  std::vector<char32_t> inked;
  for (char32_t cp = 33; cp <= 255; ++cp) {
    glm::vec2 pen{0.0f};
    engine::Font::Quad q;
    if ((cp <= 126 || cp >= 161) && font.glyph(cp, 10.0f, pen, q)) inked.push_back(cp);
  }
  ASSERT_GT(inked.size(), 180u);
  auto utf8 = [](char32_t cp) {
    return cp < 0x80 ? std::string(1, char(cp)) : std::string{char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
  };
  constexpr int kCopies = 12, kColumns = 4, kRows = 22;
  constexpr float kCell = 160.0f, kRowPixels = 16.0f;
  for (float size : {10.0f, 10.5f, 11.0f, 12.0f}) {
    for (std::size_t first = 0; first < inked.size(); first += kColumns * kRows) {
      std::vector<std::string> lines;
      std::vector<engine::UiDrawCommand> commands;
      const std::size_t count = std::min<std::size_t>(kColumns * kRows, inked.size() - first);
      for (std::size_t k = 0; k < count; ++k) {
        std::string line;
        for (int c = 0; c < kCopies; ++c) line += utf8(inked[first + k]) + " ";
        lines.push_back(line);
      }
      for (std::size_t k = 0; k < count; ++k) {
        engine::UiDrawCommand c;
        c.kind = engine::UiDrawCommand::Kind::Text;
        c.rect.min = {4.0f + kCell * float(k % kColumns), 2.0f + kRowPixels * float(k / kColumns)};
        c.rect.max = c.rect.min + glm::vec2(kCell, kRowPixels);
        c.text = lines[k];
        c.fontSize = size;
        c.wrap = false;
        commands.push_back(c);
      }
      renderer->render(world, kSize, 0.0);
      const std::vector<uint8_t> background = renderer->readPixels(kSize);
      renderer->render(world, kSize, 0.0);
      painter->draw(commands, kSize);
      const std::vector<uint8_t> f = renderer->readPixels(kSize);
      for (std::size_t k = 0; k < count; ++k) {
        // The pen as the painter sets it: on whole pixels at the line's start, then advancing.
        const engine::UiDrawCommand& c = commands[k];
        glm::vec2 pen{std::round(c.rect.min.x), std::round(c.rect.min.y + font.ascent(size))};
        for (int copy = 0; copy < kCopies; ++copy) {
          engine::Font::Quad q;
          ASSERT_TRUE(font.glyph(inked[first + k], size, pen, q));
          float lit = 0.0f;
          for (int y = int(std::ceil(q.min.y - 0.5f)); float(y) + 0.5f < q.max.y; ++y)
            for (int x = int(std::ceil(q.min.x - 0.5f)); float(x) + 0.5f < q.max.x; ++x)
              lit = std::max(lit, at(f, x, y).x - at(background, x, y).x);
          EXPECT_GT(lit, 0.15f) << "U+" << std::hex << uint32_t(inked[first + k]) << std::dec << " at " << size
                                << " px, copy " << copy << " from x " << q.min.x;
          glm::vec2 skip = pen;
          font.glyph(U' ', size, skip, q);
          pen = skip;
        }
      }
    }
  }
}

TEST(FontTest, MissingFontNamesThePathAndThePackage) {
  try {
    engine::Font f("/nonexistent/fonts/DejaVuSans.ttf");
    FAIL() << "a missing font loaded";
  } catch (const std::runtime_error& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("/nonexistent/fonts/DejaVuSans.ttf"), std::string::npos) << m;
    EXPECT_NE(m.find("fonts-dejavu-core"), std::string::npos) << m;
  }
  EXPECT_THROW(engine::Font(std::string(__FILE__)), std::runtime_error);  // a file that is not a font
}

TEST(FontTest, WrapsAtSpacesWithinTheWidth) {
  engine::WindowOptions o;
  o.width = 320;
  o.height = 180;
  engine::Window w(o);
  engine::UiPainter painter;
  const float size = 20.0f;
  const float width = painter.font(false).width("ROUND ONE", size);
  auto lines = painter.layoutLines("ROUND ONE FIGHT", size, width + 1.0f, true);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "ROUND ONE");
  EXPECT_EQ(lines[1], "FIGHT");
  EXPECT_EQ(painter.layoutLines("ROUND ONE FIGHT", size, 10.0f, false).size(), 1u);
  EXPECT_EQ(painter.layoutLines("A\nB", size, 1000.0f, true).size(), 2u);
}

}  // namespace
