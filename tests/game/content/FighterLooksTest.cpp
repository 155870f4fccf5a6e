#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "game/content/FighterLooks.h"

namespace {

using game::fighterLook;
using game::fighterLooks;

bool inUnitCube(const glm::vec3& c) { return c.x >= 0 && c.x <= 1 && c.y >= 0 && c.y <= 1 && c.z >= 0 && c.z <= 1; }

TEST(FighterLooksTest, FifteenFightersEachTellableApart) {
  std::set<std::string_view> names;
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
  for (int i : {0, 7, 14}) EXPECT_EQ(&fighterLook(i), &fighterLooks()[static_cast<std::size_t>(i)]);
  for (int bad : {-1, 15}) {
    try {
      (void)fighterLook(bad);
      FAIL() << bad;
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find(std::to_string(bad)), std::string::npos);
    }
  }
}

}  // namespace
