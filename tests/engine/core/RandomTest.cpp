/*
 * Holds the random generator to its seed, its bounds and its spread. Seeds are fixed, so a
 * statistical check here gives the same result on each run and cannot fail by chance. The world
 * carries two generators, one for the fight and one for presentation, and the last test draws from
 * both in different amounts to show that neither moves the other.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace {

TEST(Random, TheSeedFixesTheSequence) {
  engine::Random a(42), b(42), c(43);
  std::vector<uint32_t> sa, sb, sc;
  for (int i = 0; i < 8; ++i) {
    sa.push_back(a.nextU32());
    sb.push_back(b.nextU32());
    sc.push_back(c.nextU32());
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
  a.reseed(42);
  EXPECT_EQ(a.nextU32(), sa[0]);
  // Recorded fights replay only if a seed gives these numbers on every build and machine.
  engine::World w(7);
  std::vector<uint32_t> golden;
  for (int i = 0; i < 4; ++i) golden.push_back(w.random().nextU32());
  EXPECT_EQ(golden, (std::vector<uint32_t>{1801096769u, 1554325924u, 2992800842u, 3588980540u}));
  engine::Random r(7);
  EXPECT_EQ((std::vector<int>{r.rangeInt(0, 14), r.rangeInt(0, 14), r.rangeInt(0, 14)}), (std::vector<int>{3, 4, 10}));
}

TEST(Random, IntegersFallInTheHalfOpenRange) {
  struct Case {
    int a, b;
  };
  // The upper bound is left out, so {0, 1} can give only 0 and {-5, -4} only -5.
  for (const Case& c : {Case{0, 14}, Case{-3, 3}, Case{0, 1}, Case{INT_MIN, INT_MAX}, Case{-5, -4}}) {
    SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << ")");
    engine::Random r(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int v = r.rangeInt(c.a, c.b);
      ASSERT_GE(v, c.a);
      ASSERT_LT(v, c.b);
      seen.insert(v);
    }
    // Widened first, because INT_MAX - INT_MIN overflows an int. Only spans of up to 14 values are
    // small enough for 2000 draws to hit each one.
    if (static_cast<long long>(c.b) - c.a <= 14) {
      EXPECT_EQ(seen.size(), static_cast<size_t>(c.b - c.a)) << "every value comes up";
    }
  }
  // An empty or reversed range gives back the first argument.
  engine::Random r(3);
  EXPECT_EQ(r.rangeInt(5, 5), 5);
  EXPECT_EQ(r.rangeInt(5, 3), 5);
}

TEST(Random, RealsStayBetweenTheBoundsEvenWhenSwapped) {
  struct Case {
    float a, b;
  };
  for (const Case& c : {Case{0.0f, 1.0f}, Case{0.7f, 0.1f}, Case{-1e6f, 3.3f}, Case{2.0f, 2.0f}, Case{-0.5f, -0.25f}}) {
    engine::Random r(11);
    // min starts at the top and max at the bottom, so the first draw replaces both.
    float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b), min = hi, max = lo;
    for (int i = 0; i < 5000; ++i) {
      float v = r.rangeReal(c.a, c.b);
      ASSERT_GE(v, lo) << c.a << " " << c.b;
      ASSERT_LE(v, hi) << c.a << " " << c.b;
      min = std::min(min, v);
      max = std::max(max, v);
    }
    EXPECT_LE(min, lo + (hi - lo) * 0.01f);
    EXPECT_GE(max, hi - (hi - lo) * 0.01f);
  }
}

TEST(Random, PointsFillTheUnitDiscEvenly) {
  engine::Random r(5);
  int inner = 0, quadrant[4] = {};
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    glm::vec2 p = r.insideUnitCircle();
    ASSERT_LE(glm::length(p), 1.0f);
    // Area grows with the square of the radius: 0.5 * 0.5 = 0.25. Drawing the radius itself evenly
    // would put half the points here.
    inner += glm::length(p) <= 0.5f;
    quadrant[(p.x >= 0) + 2 * (p.y >= 0)]++;
  }
  EXPECT_NEAR(inner / double(n), 0.25, 0.02) << "a quarter of the area lies within half the radius";
  for (int q : quadrant) EXPECT_NEAR(q / double(n), 0.25, 0.02);
}

}  // namespace

namespace {

// Presentation draws on its own stream: however often it draws, the fight's stream goes on as
// it would have, and the same seed gives both streams again.
TEST(Random, PresentationDrawsLeaveTheFightsStreamAlone) {
  engine::World quiet(42), busy(42), again(42);
  for (int k = 0; k < 100; ++k) busy.presentationRandom().nextU32();
  for (int k = 0; k < 100; ++k) EXPECT_EQ(busy.random().nextU32(), quiet.random().nextU32()) << "draw " << k;
  EXPECT_NE(quiet.presentationRandom().nextU32(), engine::World(42).random().nextU32());
  // Brings this stream to the same 100 draws as busy, but without any fight draws in between.
  for (int k = 0; k < 100; ++k) again.presentationRandom().nextU32();
  EXPECT_EQ(busy.presentationRandom().nextU32(), again.presentationRandom().nextU32());
}

}  // namespace
