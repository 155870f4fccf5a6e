#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/audio/RepeatedAdd.h"

namespace {

double byLoop(double x, double step, int64_t times) {
  for (int64_t i = 0; i < times; ++i) x += step;
  return x;
}

TEST(RepeatedAdd, EndsBitForBitWhereTheAddLoopEnds) {
  const double tie = 0.75 + std::ldexp(1.0, -53);  // half a grid step over [1, 2): every add there ties
  const struct {
    double x, step;
    int64_t times;
  } cases[] = {
      {0.0, 1.0, 48000},
      {0.0, 44100.0 / 48000.0, 1'000'000},
      {0.0, 22050.0 * 0.917 / 48000.0, 2'000'000},
      {0.0, 48000.0 * 1.37 / 48000.0, 777'777},
      {0.0, tie, 3},
      {0.0, tie, 1'000'003},
      {1.0, tie, 500},
      {0.3, 0.1, 10'000'000},
      {12345.678, 1e-7, 100'000},     // step far below x: most of it rounds away
      {1e9, 1e-8, 1000},              // below the grid altogether: x stays put
      {1e-310, 1e-310, 1000},         // from the subnormals up
      {0.0, 3.0e5, 100'000},
      {0.0, 0.5, 0},
      {5.0, -0.5, 20},                // outside its regular range: the plain loop
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " + " + std::to_string(c.step) + " x " + std::to_string(c.times));
    EXPECT_EQ(engine::addRepeatedly(c.x, c.step, c.times), byLoop(c.x, c.step, c.times));
  }
  // Random starts, steps and counts, short and long, as voices at any rate and pitch give.
  uint64_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(seed >> 11) * 0x1.0p-53;
  };
  for (int i = 0; i < 300; ++i) {
    const double x = i % 3 == 0 ? 0.0 : next() * 3.0e5;
    const double step = 0.125 + next() * 7.875;
    const auto times = static_cast<int64_t>(next() * (i % 2 ? 3000.0 : 300000.0));
    ASSERT_EQ(engine::addRepeatedly(x, step, times), byLoop(x, step, times)) << x << " + " << step << " x " << times;
  }
}

}  // namespace
