#include "engine/core/Random.h"

#include <algorithm>

namespace engine {
namespace {
uint64_t splitmix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::reseed(uint64_t seed) {
  seed_ = seed;
  uint64_t x = seed;
  uint64_t a = splitmix64(x), b = splitmix64(x);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

void Random::setState(const State& state) {
  if ((state.words[0] | state.words[1] | state.words[2] | state.words[3]) == 0) {
    reseed(state.seed);
    return;
  }
  seed_ = state.seed;
  for (int i = 0; i < 4; ++i) s_[i] = state.words[i];
}

uint32_t Random::nextU32() {
  uint32_t result = rotl(s_[1] * 5, 7) * 9;
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

uint64_t Random::digest() const {
  // The two halves of the state, one of them mixed so that swapping words shows.
  return ((uint64_t(s_[0]) << 32) | s_[1]) ^ (((uint64_t(s_[2]) << 32) | s_[3]) * 0x9e3779b97f4a7c15ull);
}

int Random::rangeInt(int a, int b) {
  if (b <= a) return a;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Rejection keeps every value equally likely.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t r;
  do {
    r = nextU32();
  } while (r >= limit);
  return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::value01() {
  // 24 bits over [0, 2^24 - 1] so that both 0 and 1 can come out.
  return static_cast<float>(nextU32() >> 8) / 16777215.0f;
}

float Random::rangeReal(float a, float b) {
  const float v = a + (b - a) * value01();
  // Rounding can carry a + (b - a) * 1 an ulp past b; the result stays between the bounds.
  const float lo = std::min(a, b), hi = std::max(a, b);
  return v < lo ? lo : (v > hi ? hi : v);
}

glm::vec2 Random::insideUnitCircle() {
  for (;;) {
    float x = value01() * 2.0f - 1.0f;
    float y = value01() * 2.0f - 1.0f;
    if (x * x + y * y <= 1.0f) return {x, y};
  }
}

}  // namespace engine
