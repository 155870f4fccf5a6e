#include <cmath>
#include <limits>

#include "UiFixture.h"

using engine::Slider;

namespace {

struct ClampCase {
  float min, max;
  bool whole;
  float set;
  float value;
  float normalized;
};

const ClampCase kClampCases[] = {
    {0, 100, false, -5, 0, 0},           // below the minimum
    {0, 100, false, 150, 100, 1},        // above the maximum
    {0, 100, false, 0, 0, 0},            // exactly at the minimum
    {0, 100, false, 100, 100, 1},        // exactly at the maximum
    {0, 100, false, 42.5f, 42.5f, 0.425f},
    {0, 100, false, 100.01f, 100, 1},    // just past the maximum
    {100, 0, false, 50, 50, 0.5f},       // min > max: still kept between the two
    {100, 0, false, -1, 0, 1},
    {100, 0, false, 101, 100, 0},
    {5, 5, false, 7, 5, 0},              // an empty range pins the value
    {0, 100, true, 42.5f, 43, 0.43f},    // halves round away from zero
    {0, 100, true, 42.4f, 42, 0.42f},
    {20, 80, true, 79.6f, 80, 1},
    {0.5f, 0.7f, true, 0.6f, 0.7f, 1},   // no whole number inside: the nearer bound
};

}  // namespace

TEST(Slider, SettingTheValueKeepsItInRange) {
  for (const ClampCase& c : kClampCases) {
    SCOPED_TRACE(testing::Message() << "range " << c.min << ".." << c.max << (c.whole ? " whole" : "") << ", set "
                                    << c.set);
    Slider s;
    s.setRange(c.min, c.max);
    s.setWholeNumbers(c.whole);
    s.setValue(c.set);
    EXPECT_FLOAT_EQ(s.value(), c.value);
    EXPECT_NEAR(s.normalizedValue(), c.normalized, 1e-6f);
  }
}

TEST(Slider, RangeChangesReclampAndReportOnlyRealChanges) {
  Slider s;
  std::vector<float> reported;
  s.onValueChanged.addListener([&](float v) { reported.push_back(v); });
  s.setRange(0, 100);
  s.setValue(80);
  s.setValue(80);      // unchanged: no report
  s.setMaxValue(50);   // the value follows the bound down
  s.setMinValue(60);   // min > max: kept between 50 and 60
  s.setValue(std::numeric_limits<float>::quiet_NaN());
  s.setWholeNumbers(true);
  s.setValueWithoutNotify(55.2f);
  EXPECT_EQ(reported, (std::vector<float>{80, 50}));
  EXPECT_FLOAT_EQ(s.value(), 55);
}

TEST(Slider, FillCoversTheValueFromTheStartEdge) {
  struct Case {
    Slider::Direction direction;
    engine::ScreenRect fill;
  };
  const engine::ScreenRect track{{100, 10}, {300, 50}};
  const Case cases[] = {
      {Slider::Direction::LeftToRight, {{100, 10}, {150, 50}}},
      {Slider::Direction::RightToLeft, {{250, 10}, {300, 50}}},
      {Slider::Direction::TopToBottom, {{100, 10}, {300, 20}}},
      {Slider::Direction::BottomToTop, {{100, 40}, {300, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    Slider s;
    s.direction = c.direction;
    s.setRange(0, 4);
    s.setValue(1);
    const engine::ScreenRect f = s.fillRect(track);
    EXPECT_EQ(f.min, c.fill.min);
    EXPECT_EQ(f.max, c.fill.max);
  }
}

class SliderInput : public UiFixture {};

TEST_F(SliderInput, AnInteractableSliderFollowsThePointerAndOthersDoNot) {
  Slider& bar = place<Slider>("Bar", {100, 100}, {200, 20});
  Slider& shown = place<Slider>("Shown", {100, 200}, {200, 20});
  bar.interactable = true;
  shown.setValue(0.5f);

  device.touchDown(0, {150, 110});
  device.touchDown(1, {150, 210});
  frame();
  EXPECT_FLOAT_EQ(bar.value(), 0.25f);
  device.touchMove(0, {400, 300});  // past the end, and off the bar: it still follows
  device.touchMove(1, {300, 210});
  frame();
  EXPECT_FLOAT_EQ(bar.value(), 1.0f);
  EXPECT_FLOAT_EQ(shown.value(), 0.5f);
}
