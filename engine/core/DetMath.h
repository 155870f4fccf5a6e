#pragma once

// The trigonometry the simulation runs on. C libraries round the last bit of sinf, acosf,
// atan2f and their kin differently, and one bit is enough to turn a fight another way; these
// are built from IEEE-754 double operations that every conforming platform rounds alike
// (+ - * /, sqrt, floor, comparisons, no fused multiply-add), so the same arguments give the
// same bits on every compiler and C library. Rendering and sound synthesis may use the C
// library; whatever can change a fight uses these.
//
// Accuracy, measured against the platform's long double functions: within 0.501 ulp of the
// true value (at most one float away from the correctly rounded one) for
//   sin, cos, sincos  |x| <= 100000 (larger arguments stay deterministic but lose accuracy
//                     in proportion to their size, about 1e-16 * |x| absolute);
//   asin, acos        the whole domain [-1, 1];
//   atan, atan2       all arguments.
// Special values: a NaN argument gives NaN, as do sin and cos of an infinity and asin or acos
// outside [-1, 1]. atan2 keeps the C conventions for zeros and infinities (atan2(+-0, -0) is
// +-pi, atan2(y, +-inf) is +-0 or +-pi, atan2(+-inf, x) is +-pi/2).
namespace engine::det {

// Radians in, [-1, 1] out.
float sin(float x);
float cos(float x);
// Both at once, for the price of one range reduction.
void sincos(float x, float& sine, float& cosine);

// [-pi/2, pi/2] and [0, pi] radians.
float asin(float x);
float acos(float x);

// [-pi/2, pi/2] radians.
float atan(float x);
// The angle of the point (x, y) from the +x axis, in [-pi, pi] radians.
float atan2(float y, float x);

}  // namespace engine::det
