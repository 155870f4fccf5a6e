// The rotation helpers that run on the simulation's own trigonometry, held to the world's axes
// and to GLM's quaternion formulas, which the renderer and the content share.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/MathUtil.h"

namespace {

void expectSameQuat(const glm::quat& got, const glm::quat& want, float eps = 2e-6f) {
  EXPECT_NEAR(got.w, want.w, eps);
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

TEST(MathUtil, AngleAxisTurnsAsTheWorldAxesSay) {
  // A positive quarter turn about +Y takes forward (+Z) to the right (+X).
  const glm::vec3 turned = engine::angleAxis(glm::half_pi<float>(), engine::kWorldUp) * engine::kForward;
  EXPECT_NEAR(turned.x, 1.0f, 1e-6f);
  EXPECT_NEAR(turned.z, 0.0f, 1e-6f);

  struct Case {
    float radians;
    glm::vec3 axis;
  };
  const Case cases[] = {
      {0.0f, {0, 1, 0}},
      {0.3f, {1, 0, 0}},
      {-1.2f, {0, 0, 1}},
      {3.14159265f, glm::normalize(glm::vec3(1, 2, 3))},
      {-5.0f, glm::normalize(glm::vec3(-1, 0.5f, 0))},
      {40.0f, {0, 1, 0}},  // many turns: the range reduction
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.radians << " rad");
    expectSameQuat(engine::angleAxis(c.radians, c.axis), glm::angleAxis(c.radians, c.axis));
  }
}

TEST(MathUtil, SlerpTakesTheShorterArcAtAnEvenPace) {
  const glm::quat a = engine::eulerDegrees(0.0f, 10.0f, 0.0f);
  const glm::quat b = engine::eulerDegrees(20.0f, 100.0f, -30.0f);
  const glm::quat close = engine::eulerDegrees(0.0f, 11.0f, 0.0f);  // nearly a: the linear path
  struct Case {
    glm::quat from, to;
    float t;
    glm::quat want;
  };
  const Case cases[] = {
      {a, b, 0.0f, a},
      {a, b, 1.0f, b},
      {a, b, 0.3f, glm::slerp(a, b, 0.3f)},
      {a, -b, 0.7f, glm::slerp(a, b, 0.7f)},  // -b is the same turn: no detour the long way
      {a, b, 1.5f, b},                         // t is clamped
      {a, b, -0.5f, a},
      {a, close, 0.5f, engine::eulerDegrees(0.0f, 10.5f, 0.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t);
    const glm::quat got = engine::slerp(c.from, c.to, c.t);
    expectSameQuat(glm::dot(got, c.want) < 0.0f ? -got : got, c.want);
  }
  // Even pace: equal steps of t turn by equal angles.
  EXPECT_NEAR(engine::angleDegrees(a, engine::slerp(a, b, 0.25f)),
              engine::angleDegrees(engine::slerp(a, b, 0.75f), b), 1e-3f);
}

}  // namespace
