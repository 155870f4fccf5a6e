// The simulation's own trigonometry against the platform's long double functions: the error
// bound its header promises, over many arguments, and the C conventions at the special values.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "engine/core/DetMath.h"

namespace {

using Real = long double;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr double kBoundUlps = 0.501;

// |got - truth| in units of the float spacing at truth (the finer one below a power of two).
double ulpError(float got, Real truth) {
  const float t = std::fabs(static_cast<float>(truth));
  float spacing = std::nextafter(t, kInf) - t;
  if (t > 0.0f && std::fabs(truth) < t) spacing = t - std::nextafter(t, 0.0f);
  if (t == 0.0f) spacing = std::numeric_limits<float>::denorm_min();
  return static_cast<double>(std::fabs(static_cast<Real>(got) - truth) / spacing);
}

// Evenly spaced floats over [lo, hi], then floats drawn uniformly from it.
std::vector<float> spread(float lo, float hi, int count) {
  std::vector<float> xs;
  for (int i = 0; i <= count; ++i) xs.push_back(lo + (hi - lo) * (static_cast<float>(i) / static_cast<float>(count)));
  std::mt19937 gen(20261225);
  std::uniform_real_distribution<float> pick(lo, hi);
  for (int i = 0; i < count; ++i) xs.push_back(pick(gen));
  return xs;
}

// Arguments from 1e-30 to 1 in equal ratios, both signs: small results must keep their digits.
std::vector<float> tiny(int count) {
  std::vector<float> xs;
  for (int i = 0; i <= count; ++i) {
    const float x = std::pow(10.0f, -30.0f + 30.0f * static_cast<float>(i) / static_cast<float>(count));
    xs.push_back(x);
    xs.push_back(-x);
  }
  return xs;
}

// The largest error seen and the argument (or pair) it came from.
struct Worst {
  double ulps = 0.0;
  float at = 0.0f, at2 = 0.0f;
  void take(double e, float x, float x2 = 0.0f) {
    if (!(e <= ulps)) ulps = e, at = x, at2 = x2;
  }
};

Worst worstOf(float (*ours)(float), Real (*truth)(Real), const std::vector<float>& xs) {
  Worst w;
  for (float x : xs) w.take(ulpError(ours(x), truth(x)), x);
  return w;
}

Real sinL(Real x) { return std::sin(x); }
Real cosL(Real x) { return std::cos(x); }
Real asinL(Real x) { return std::asin(x); }
Real acosL(Real x) { return std::acos(x); }
Real atanL(Real x) { return std::atan(x); }

TEST(DetMath, OneArgumentFunctionsStayWithinTheirBound) {
  // Near every multiple of pi/2 up to the promised range the reduction is at its hardest: the
  // floats on both sides of k * pi/2 leave almost nothing of the argument.
  std::vector<float> trig = spread(-100000.0f, 100000.0f, 300000);
  for (const float x : spread(-10.0f, 10.0f, 100000)) trig.push_back(x);
  for (const float x : tiny(2000)) trig.push_back(x);
  for (int k = 1; k < 63662; ++k) {
    const float near = static_cast<float>(k * std::numbers::pi_v<Real> / 2);
    for (const float x : {near, std::nextafter(near, 0.0f), std::nextafter(near, kInf)}) {
      trig.push_back(x);
      trig.push_back(-x);
    }
  }
  // All of [-1, 1], and the last floats before +-1 where acos and asin turn steep.
  std::vector<float> unit = spread(-1.0f, 1.0f, 300000);
  for (const float x : tiny(2000)) unit.push_back(x);
  float edge = 1.0f;
  for (int i = 0; i < 20000; ++i, edge = std::nextafter(edge, 0.0f)) {
    unit.push_back(edge);
    unit.push_back(-edge);
  }
  std::vector<float> line = spread(-50.0f, 50.0f, 200000);
  for (const float x : tiny(2000)) line.push_back(x);
  for (const float x : {1e10f, -1e10f, 3e38f, -3e38f, kInf, -kInf}) line.push_back(x);

  struct Case {
    const char* name;
    float (*ours)(float);
    Real (*truth)(Real);
    const std::vector<float>& xs;
  };
  const Case cases[] = {
      {"sin", engine::det::sin, sinL, trig},     {"cos", engine::det::cos, cosL, trig},
      {"asin", engine::det::asin, asinL, unit},  {"acos", engine::det::acos, acosL, unit},
      {"atan", engine::det::atan, atanL, line},
  };
  for (const Case& c : cases) {
    const Worst w = worstOf(c.ours, c.truth, c.xs);
    EXPECT_LT(w.ulps, kBoundUlps) << c.name << " is " << w.ulps << " ulps off at " << w.at;
  }
  // Callers mix the three, so the pair must be the singles bit for bit.
  for (const float x : trig) {
    float s = 0.0f, c = 0.0f;
    engine::det::sincos(x, s, c);
    ASSERT_EQ(std::bit_cast<uint32_t>(s), std::bit_cast<uint32_t>(engine::det::sin(x))) << x;
    ASSERT_EQ(std::bit_cast<uint32_t>(c), std::bit_cast<uint32_t>(engine::det::cos(x))) << x;
  }
}

TEST(DetMath, Atan2StaysWithinItsBoundInEveryQuadrantAndScale) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> angle(-std::numbers::pi, std::numbers::pi);
  std::uniform_real_distribution<double> scale(-30.0, 30.0);
  Worst w;
  for (int i = 0; i < 400000; ++i) {
    const double a = angle(gen), r = std::pow(10.0, scale(gen));
    const float y = static_cast<float>(r * std::sin(a)), x = static_cast<float>(r * std::cos(a));
    w.take(ulpError(engine::det::atan2(y, x), std::atan2(static_cast<Real>(y), static_cast<Real>(x))), y, x);
  }
  EXPECT_LT(w.ulps, kBoundUlps) << "atan2 is " << w.ulps << " ulps off at (" << w.at << ", " << w.at2 << ")";
}

TEST(DetMath, SpecialValuesFollowTheCConventions) {
  const float pi = std::numbers::pi_v<float>, half = pi / 2.0f;
  const float threeQuarters = static_cast<float>(3 * std::numbers::pi_v<Real> / 4);
  struct Case {
    const char* call;
    float got;
    float want;
  };
  const Case cases[] = {
      {"sin(+0)", engine::det::sin(0.0f), 0.0f},
      {"sin(-0)", engine::det::sin(-0.0f), -0.0f},
      {"cos(0)", engine::det::cos(0.0f), 1.0f},
      {"cos(-0)", engine::det::cos(-0.0f), 1.0f},
      {"sin(inf)", engine::det::sin(kInf), kNaN},
      {"cos(-inf)", engine::det::cos(-kInf), kNaN},
      {"sin(nan)", engine::det::sin(kNaN), kNaN},
      {"asin(1)", engine::det::asin(1.0f), half},
      {"asin(-1)", engine::det::asin(-1.0f), -half},
      {"asin(-0)", engine::det::asin(-0.0f), -0.0f},
      {"asin(1 + ulp)", engine::det::asin(std::nextafter(1.0f, 2.0f)), kNaN},
      {"acos(1)", engine::det::acos(1.0f), 0.0f},
      {"acos(-1)", engine::det::acos(-1.0f), pi},
      {"acos(0)", engine::det::acos(0.0f), half},
      {"acos(-0)", engine::det::acos(-0.0f), half},
      {"acos(-1 - ulp)", engine::det::acos(std::nextafter(-1.0f, -2.0f)), kNaN},
      {"acos(nan)", engine::det::acos(kNaN), kNaN},
      {"atan(-inf)", engine::det::atan(-kInf), -half},
      {"atan(-0)", engine::det::atan(-0.0f), -0.0f},
      {"atan2(+0, +0)", engine::det::atan2(0.0f, 0.0f), 0.0f},
      {"atan2(-0, +0)", engine::det::atan2(-0.0f, 0.0f), -0.0f},
      {"atan2(+0, -0)", engine::det::atan2(0.0f, -0.0f), pi},
      {"atan2(-0, -0)", engine::det::atan2(-0.0f, -0.0f), -pi},
      {"atan2(-0, -1)", engine::det::atan2(-0.0f, -1.0f), -pi},
      {"atan2(1, -0)", engine::det::atan2(1.0f, -0.0f), half},
      {"atan2(-1, +0)", engine::det::atan2(-1.0f, 0.0f), -half},
      {"atan2(1, inf)", engine::det::atan2(1.0f, kInf), 0.0f},
      {"atan2(-1, -inf)", engine::det::atan2(-1.0f, -kInf), -pi},
      {"atan2(inf, 1)", engine::det::atan2(kInf, 1.0f), half},
      {"atan2(inf, inf)", engine::det::atan2(kInf, kInf), pi / 4.0f},
      {"atan2(-inf, -inf)", engine::det::atan2(-kInf, -kInf), -threeQuarters},
      {"atan2(nan, 1)", engine::det::atan2(kNaN, 1.0f), kNaN},
      {"atan2(1, nan)", engine::det::atan2(1.0f, kNaN), kNaN},
  };
  for (const Case& c : cases) {
    if (std::isnan(c.want))
      EXPECT_TRUE(std::isnan(c.got)) << c.call << " gave " << c.got;
    else
      EXPECT_EQ(std::bit_cast<uint32_t>(c.got), std::bit_cast<uint32_t>(c.want)) << c.call << " gave " << c.got;
  }
}

}  // namespace
