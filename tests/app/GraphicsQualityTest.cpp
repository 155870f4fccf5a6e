// Choosing the graphics quality from a stored setting and a measurement of frame times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GraphicsQuality.h"

namespace {

using engine::RenderQuality;

TEST(GraphicsQualityTest, TheMedianFrameAgainstTheBudgetDecides) {
  struct Case {
    std::vector<double> frames;
    RenderQuality expected;
  };
  const Case cases[] = {
      {{20.0}, RenderQuality::Full},
      {{20.01}, RenderQuality::Low},
      // A few slow frames (a busy moment) do not cost the full picture; mostly slow ones do.
      {{12.0, 95.0, 14.0, 13.0, 80.0}, RenderQuality::Full},
      {{30.0, 12.0, 25.0, 26.0, 11.0}, RenderQuality::Low},
      // An even count takes the mean of the middle two: 19 and 21 make exactly 20.
      {{21.0, 30.0, 10.0, 19.0}, RenderQuality::Full},
      {{21.0, 30.0, 10.0, 19.5}, RenderQuality::Low},
      {{}, RenderQuality::Low},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qualityForFrameTimes(c.frames), c.expected) << "frames " << c.frames.size()
                                                          << (c.frames.empty() ? "" : ", first " + std::to_string(c.frames[0]));
  }
}

TEST(GraphicsQualityTest, AStoredLevelStandsAndOnlyTheRestAreMeasured) {
  struct Case {
    const char* stored;
    RenderQuality expected;
    bool measured;
  };
  const Case cases[] = {
      {"full", RenderQuality::Full, false}, {"low", RenderQuality::Low, false},  {"auto", RenderQuality::Low, true},
      {"", RenderQuality::Low, true},       {"FULL", RenderQuality::Low, true}, {"medium", RenderQuality::Low, true},
  };
  for (const Case& c : cases) {
    int calls = 0;
    const RenderQuality q = chooseRenderQuality(c.stored, [&] {
      ++calls;
      return std::vector<double>{40.0, 41.0, 39.0};
    });
    EXPECT_EQ(q, c.expected) << "stored \"" << c.stored << "\"";
    EXPECT_EQ(calls, c.measured ? 1 : 0) << "stored \"" << c.stored << "\"";
  }
  EXPECT_EQ(chooseRenderQuality("auto", [] { return std::vector<double>{8.0, 9.0, 7.5}; }), RenderQuality::Full);
}

}  // namespace
