#include "engine/audio/RepeatedAdd.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// Within [top / 2, top) doubles sit on a grid of top * 2^-53, and x + step rounds to it by the
// part of step below the grid alone, which is the same for every x on the grid: each add moves
// x by the same amount. A tie (that part exactly half the grid) rounds to an even multiple, so
// the first add of a run may differ, and every add after it moves x by the same amount again.
// So two real adds give the stride, and the rest of the run to the next power of two is one
// multiplication, exact because every value involved lies on the grid.
double addRepeatedly(double x, double step, int64_t times) {
  const bool regular = std::isfinite(x) && std::isfinite(step) && x >= 0.0 && step > 0.0;
  while (times > 0) {
    if (!regular || times <= 2 || x < std::numeric_limits<double>::min()) {
      x += step;
      --times;
      continue;
    }
    // x is normal and positive, so it lies in [top / 2, top) for the power of two one step
    // above its exponent (infinity above the largest finite one, as ldexp would give).
    const uint64_t exponentBits = std::bit_cast<uint64_t>(x) & 0x7ff0000000000000ull;
    const double top = std::bit_cast<double>(exponentBits + 0x0010000000000000ull);
    const double x1 = x + step;
    const double x2 = x1 + step;
    if (x2 >= top) {  // one of the two adds leaves the grid: take them one at a time
      x = x1 >= top ? x1 : x2;
      times -= x1 >= top ? 1 : 2;
      continue;
    }
    times -= 2;
    const double stride = x2 - x1;  // exact: both are on the grid
    if (stride <= 0.0) return x2;   // step is below the grid: x stays put
    // The most further adds that keep x below top; the division may round either way.
    auto fits = [&](int64_t m) { return x2 + static_cast<double>(m) * stride < top; };
    int64_t most = static_cast<int64_t>((top - x2) / stride);
    while (most > 0 && !fits(most)) --most;
    while (fits(most + 1)) ++most;
    const int64_t run = most < times ? most : times;
    x = x2 + static_cast<double>(run) * stride;
    times -= run;
  }
  return x;
}

}  // namespace engine
