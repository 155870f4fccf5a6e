#pragma once
#include <cstdint>

namespace engine {

// The value x ends with after `x += step` has run times times, each add rounding as it does,
// worked out in a few steps per power of two crossed instead of one per add: a voice's clip
// position advances exactly as the mixing loop moves it, without the loop. Needs x >= 0 and
// step > 0, both finite; anything else (and times <= 0) is done by the plain loop.
double addRepeatedly(double x, double step, int64_t times);

}  // namespace engine
