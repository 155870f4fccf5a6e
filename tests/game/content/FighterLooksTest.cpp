/*
 * Checks the roster of fighter looks and its conversion into the figure that is drawn. The roster
 * tests walk the whole list for distinct, plausible entries and then look fighters up by index,
 * inside and outside the range. The last test alters a copy of one look and follows its colours,
 * build and hair through the conversion.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "game/content/FighterFigure.h"
#include "game/content/FighterLooks.h"

namespace {

using game::fighterLook;
using game::fighterLooks;

bool inUnitCube(const glm::vec3& c) { return c.x >= 0 && c.x <= 1 && c.y >= 0 && c.y <= 1 && c.z >= 0 && c.z <= 1; }

TEST(FighterLooksTest, FifteenFightersEachTellableApart) {
  std::set<std::string_view> names;
  // Keyed by both colours together: two fighters may share trunks if their gloves differ.
  std::set<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>> kits;
  for (const game::FighterLook& l : fighterLooks()) {
    SCOPED_TRACE(std::string(l.name));
    EXPECT_FALSE(l.name.empty());
    EXPECT_TRUE(names.insert(l.name).second) << "names repeat";
    EXPECT_TRUE(kits.insert({{l.trunks.x, l.trunks.y, l.trunks.z}, {l.gloves.x, l.gloves.y, l.gloves.z}}).second)
        << "two fighters wear the same trunks and gloves";
    for (const glm::vec3& c : {l.skin, l.hair, l.trunks, l.gloves}) EXPECT_TRUE(inUnitCube(c));
    EXPECT_GE(l.height, 1.6f);
    EXPECT_LE(l.height, 2.0f);
    EXPECT_GE(l.build, 0.8f);
    EXPECT_LE(l.build, 1.3f);
  }
  EXPECT_EQ(names.size(), 15u);
}

TEST(FighterLooksTest, IndexIsTheRosterIndex) {
  // Compares addresses, so a lookup that returned a copy would fail even with equal values.
  for (int i : {0, 7, 14}) EXPECT_EQ(&fighterLook(i), &fighterLooks()[static_cast<std::size_t>(i)]);
  for (int bad : {-1, 15}) {
    try {
      (void)fighterLook(bad);
      // FAIL also leaves the test, so 15 is not tried if -1 is accepted.
      FAIL() << bad;
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find(std::to_string(bad)), std::string::npos);
    }
  }
}

}  // namespace

namespace {

TEST(FighterLooksTest, TheFigureGetsLinearColoursAndTheHairStyle) {
  game::FighterLook l = game::fighterLook(0);
  // The two ends, 0 and 1, are the same in sRGB and linear; only the middle value shows that a
  // conversion took place.
  l.trunks = {1.0f, 0.5f, 0.0f};
  l.build = 1.6f;
  struct Case {
    game::HairStyle style;
    engine::HumanoidLook::Hair hair;
  } cases[] = {{game::HairStyle::Bald, engine::HumanoidLook::Hair::Bald},
               {game::HairStyle::Buzz, engine::HumanoidLook::Hair::Buzz},
               {game::HairStyle::Ponytail, engine::HumanoidLook::Hair::Ponytail},
               {game::HairStyle::Mohawk, engine::HumanoidLook::Hair::Mohawk}};
  for (const Case& c : cases) {
    l.hairStyle = c.style;
    const engine::HumanoidLook f = game::figureLook(l);
    EXPECT_EQ(f.hair, c.hair);
    EXPECT_FLOAT_EQ(f.shorts.x, 1.0f);
    EXPECT_NEAR(f.shorts.y, 0.214f, 0.001f) << "sRGB 0.5 is linear 0.214";
    EXPECT_FLOAT_EQ(f.shorts.z, 0.0f);
    EXPECT_FLOAT_EQ(f.build, 1.4f) << "clamped to what the figure can draw";
  }
}

}  // namespace
