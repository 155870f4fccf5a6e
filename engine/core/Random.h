#pragma once
#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

// The world's one random number generator (xoshiro128** seeded through splitmix64): the same
// seed gives the same sequence on every machine and compiler, since no standard library
// distribution is involved.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint64_t seed() const { return seed_; }

  // The generator's whole state: a generator given it goes on with the very draws this one
  // would make next.
  struct State {
    uint64_t seed = 1;
    std::array<uint32_t, 4> words{};
    bool operator==(const State&) const = default;
  };
  State state() const { return {seed_, {s_[0], s_[1], s_[2], s_[3]}}; }
  // Takes over state. Words that are all zero (which the generator never reaches) mean a
  // fresh start from state.seed.
  void setState(const State& state);

  // Uniform integer in [a, b), upper bound excluded; a when b <= a.
  int rangeInt(int a, int b);
  // a + (b - a) * u with u uniform in [0, 1], both ends included, so swapped bounds still give
  // a value between them.
  float rangeReal(float a, float b);
  // Uniform in [0, 1], both ends included.
  float value01();
  // Uniform point in the unit disc (length at most 1).
  glm::vec2 insideUnitCircle();
  uint32_t nextU32();
  // The generator's whole state folded into one number, drawing nothing: two generators that
  // will give the same sequence from here have the same digest.
  uint64_t digest() const;

 private:
  uint64_t seed_ = 1;
  uint32_t s_[4] = {};
};

}  // namespace engine
