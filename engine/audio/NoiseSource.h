#pragma once
#include <cstdint>

namespace engine {

// White noise and uniform numbers for sound synthesis, from its own xorshift generator: a
// recipe seeded the same way makes the same samples on every run, and drawing here never
// disturbs the world's random sequence (which decides fights).
class NoiseSource {
 public:
  explicit NoiseSource(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (state_ == 0) state_ = 1;
  }

  // Uniform in [0, 1).
  float uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<float>(state_ >> 40) / static_cast<float>(1ull << 24);
  }
  // Uniform in [-1, 1).
  float white() { return uniform() * 2.0f - 1.0f; }

 private:
  uint64_t state_;
};

}  // namespace engine
