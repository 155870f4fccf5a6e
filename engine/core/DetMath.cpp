#include "engine/core/DetMath.h"

#include <cmath>
#include <cstdint>
#include <limits>

// Everything is worked in double: float arguments and a few double roundings leave the result
// within a hair of the true value before the one final rounding to float. The polynomials are
// truncated Taylor series, kept to ranges small enough that the first dropped term is below
// 1e-11. This file is built without contraction of a * b + c into fused multiply-adds (see
// CMakeLists.txt): a platform with them would otherwise round differently from one without.

namespace engine::det {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kSixthPi = 0.5235987755982989;
constexpr double kTwoOverPi = 0.6366197723675814;
// pi/2 in two parts: the first has 33 significant bits, so k * kHalfPiHigh is exact for every
// quadrant count k below 2^20, and the second carries the rest.
constexpr double kHalfPiHigh = 1.5707963267341256;
constexpr double kHalfPiLow = 6.077100506506192e-11;
constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kTanTwelfthPi = 0.2679491924311227;  // 2 - sqrt(3)

// sin r for |r| <= pi/4, through r^11.
double sinNear(double r) {
  const double z = r * r;
  const double p = -1.0 / 6.0 +
                   z * (1.0 / 120.0 + z * (-1.0 / 5040.0 + z * (1.0 / 362880.0 + z * (-1.0 / 39916800.0))));
  return r * (1.0 + z * p);  // keeps the sign of a zero r, which r + r * z * p would not
}

// cos r for |r| <= pi/4, through r^12.
double cosNear(double r) {
  const double z = r * r;
  const double p =
      -0.5 + z * (1.0 / 24.0 + z * (-1.0 / 720.0 + z * (1.0 / 40320.0 + z * (-1.0 / 3628800.0 + z * (1.0 / 479001600.0)))));
  return 1.0 + z * p;
}

// x = r + quadrant * pi/2 with |r| <= pi/4 (a little more for huge x); quadrant in 0..3.
double reduce(double x, int& quadrant) {
  const double q = x * kTwoOverPi;
  double k;
  if (std::fabs(q) < 1e15) {
    // Truncating conversion is exact IEEE arithmetic and, unlike floor, never a library call.
    const int64_t n = static_cast<int64_t>(q + (q < 0.0 ? -0.5 : 0.5));
    quadrant = static_cast<int>(n & 3);
    k = static_cast<double>(n);
  } else {
    // k / 4, its floor and the difference are all exact, so the quadrant is too.
    k = std::floor(q + 0.5);
    quadrant = static_cast<int>(k - 4.0 * std::floor(k * 0.25));
  }
  return (x - k * kHalfPiHigh) - k * kHalfPiLow;
}

// atan t for t >= 0, infinity included.
double atanPositive(double t) {
  // atan t = pi/2 - atan(1/t), and atan t = pi/6 + atan u with u = (t*sqrt3 - 1) / (t + sqrt3),
  // bring t into [0, 2 - sqrt3], where the series converges fast.
  const bool inverted = t > 1.0;
  if (inverted) t = 1.0 / t;
  const bool shifted = t > kTanTwelfthPi;
  if (shifted) t = (t * kSqrt3 - 1.0) / (t + kSqrt3);
  const double z = t * t;
  const double p =
      -1.0 / 3.0 +
      z * (1.0 / 5.0 +
           z * (-1.0 / 7.0 + z * (1.0 / 9.0 + z * (-1.0 / 11.0 + z * (1.0 / 13.0 + z * (-1.0 / 15.0 + z * (1.0 / 17.0)))))));
  double a = t + t * z * p;
  if (shifted) a += kSixthPi;
  return inverted ? kHalfPi - a : a;
}

}  // namespace

void sincos(float x, float& sine, float& cosine) {
  if (!std::isfinite(x)) {
    sine = cosine = std::numeric_limits<float>::quiet_NaN();
    return;
  }
  int quadrant = 0;
  const double r = reduce(x, quadrant);
  const double s = sinNear(r), c = cosNear(r);
  switch (quadrant) {
    case 0: sine = static_cast<float>(s), cosine = static_cast<float>(c); break;
    case 1: sine = static_cast<float>(c), cosine = static_cast<float>(-s); break;
    case 2: sine = static_cast<float>(-s), cosine = static_cast<float>(-c); break;
    default: sine = static_cast<float>(-c), cosine = static_cast<float>(s); break;
  }
}

float sin(float x) {
  if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
  int quadrant = 0;
  const double r = reduce(x, quadrant);
  const double v = (quadrant & 1) ? cosNear(r) : sinNear(r);
  return static_cast<float>(quadrant >= 2 ? -v : v);
}

float cos(float x) {
  if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
  int quadrant = 0;
  const double r = reduce(x, quadrant);
  const double v = (quadrant & 1) ? sinNear(r) : cosNear(r);
  return static_cast<float>(quadrant == 1 || quadrant == 2 ? -v : v);
}

float asin(float x) {
  if (!(std::fabs(x) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
  const double d = x;
  // (1 - d)(1 + d) is exact in double for a float d; 1 - d*d would lose the bits near |d| = 1.
  const double rest = std::sqrt((1.0 - d) * (1.0 + d));
  return static_cast<float>(std::copysign(atanPositive(std::fabs(d) / rest), d));
}

float acos(float x) {
  if (!(std::fabs(x) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
  const double d = x;
  const double a = atanPositive(std::sqrt((1.0 - d) * (1.0 + d)) / std::fabs(d));
  return static_cast<float>(d < 0.0 ? kPi - a : a);
}

float atan(float x) {
  if (std::isnan(x)) return x;
  return static_cast<float>(std::copysign(atanPositive(std::fabs(static_cast<double>(x))), x));
}

float atan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const double ay = std::fabs(static_cast<double>(y)), ax = std::fabs(static_cast<double>(x));
  double a;
  if (ay == 0.0)
    a = 0.0;  // 0/0 has no angle; the C convention takes the one of the x axis
  else if (std::isinf(ax) && std::isinf(ay))
    a = kHalfPi / 2.0;
  else
    a = atanPositive(ay / ax);
  if (std::signbit(x)) a = kPi - a;
  return static_cast<float>(std::copysign(a, static_cast<double>(y)));
}

}  // namespace engine::det
