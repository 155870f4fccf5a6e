#pragma once
#include <algorithm>
#include <type_traits>
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class Interpolation {
  Linear,  // straight between keys (rotations: normalised linear)
  Smooth,  // cubic Hermite through the keys, tangents from the neighbours' time spacing
  Step,    // each key holds until the next
};

// Keyed values over a clip's time. V is float, glm::vec3, or glm::vec4 holding a rotation
// quaternion as (x, y, z, w), which the caller normalises after sampling. Times are seconds,
// strictly increasing, in [0, length]. Before the first key the first value holds and after the
// last the last one, unless the track loops: then the last key interpolates to the first across
// the wrap.
template <class V>
class KeyTrack {
 public:
  std::vector<float> times;
  std::vector<V> values;
  Interpolation interpolation = Interpolation::Linear;

  // Aligns rotation keys into one hemisphere and computes the tangents a smooth track needs.
  // Call once after filling times and values.
  void prepare(bool loop, float length) {
    for (std::size_t i = 1; i < values.size(); ++i) values[i] = align(values[i - 1], values[i]);
    tangents.assign(values.size(), V(0.0f));
    if (interpolation != Interpolation::Smooth) return;
    const std::size_t n = values.size();
    for (std::size_t i = 0; i < n; ++i) {
      std::size_t p = i, q = i;
      float tp = times[i], tq = times[i];
      if (i > 0) {
        p = i - 1;
        tp = times[p];
      } else if (loop) {
        p = n - 1;
        tp = times[p] - length;
      }
      if (i + 1 < n) {
        q = i + 1;
        tq = times[q];
      } else if (loop) {
        q = 0;
        tq = times[0] + length;
      }
      if (tq - tp > 1e-6f) tangents[i] = (align(values[i], values[q]) - align(values[i], values[p])) / (tq - tp);
    }
  }

  V sample(float t, bool loop, float length) const {
    const std::size_t n = times.size();
    if (n == 1) return values[0];
    if (!loop) {
      if (t <= times[0]) return values[0];
      if (t >= times[n - 1]) return values[n - 1];
    }
    std::size_t i0, i1;
    float t0, t1;
    if (t < times[0] || t >= times[n - 1]) {
      // The wrap segment of a looping track.
      i0 = n - 1;
      i1 = 0;
      t0 = times[n - 1];
      t1 = times[0] + length;
      if (t < times[0]) t += length;
    } else {
      i1 = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
      i0 = i1 - 1;
      t0 = times[i0];
      t1 = times[i1];
    }
    const float h = t1 - t0;
    if (!(h > 1e-7f) || interpolation == Interpolation::Step) return values[i0];
    const float s = std::clamp((t - t0) / h, 0.0f, 1.0f);
    const V& a = values[i0];
    const V b = align(a, values[i1]);
    if (interpolation == Interpolation::Linear) return a + (b - a) * s;
    const V mb = dotSign(a, values[i1]) * tangents[i1];
    const float s2 = s * s, s3 = s2 * s;
    return a * (2 * s3 - 3 * s2 + 1) + tangents[i0] * (h * (s3 - 2 * s2 + s)) + b * (3 * s2 - 2 * s3) +
           mb * (h * (s3 - s2));
  }

 private:
  std::vector<V> tangents;

  static float dotSign(const V& a, const V& b) {
    if constexpr (std::is_same_v<V, glm::vec4>) return glm::dot(a, b) < 0.0f ? -1.0f : 1.0f;
    (void)a;
    (void)b;
    return 1.0f;
  }
  // Rotations q and -q are the same turn: interpolate along the shorter arc.
  static V align(const V& ref, const V& v) { return v * dotSign(ref, v); }
};

}  // namespace engine
