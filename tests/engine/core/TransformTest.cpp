/*
 * Checks transforms in a parent chain, the choice of the main camera, and the stepping, blending
 * and look rotation helpers. Transforms hold local values, and world values follow from those of
 * the parents above; the tests set one side and read the other, move objects between parents, and
 * make sure that world values read earlier do not go stale. Results are compared within a small
 * tolerance, except where the value must come out exactly. The camera and hiding tests rely on the
 * same hierarchy of game objects.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Camera.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"

namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Same rotation (q and -q are the same turn).
void expectSameRotation(const glm::quat& a, const glm::quat& b, float eps = 1e-4f) {
  // The dot product of unit quaternions is the cosine of half the angle between them, so the
  // default tolerance of 1e-4 lets through about 1.6 degrees.
  EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, eps) << "angle " << engine::angleDegrees(a, b);
}

struct Transforms : testing::Test {
  engine::World world;
  // Makes a root object, for which the local values given here are also its world pose until it
  // gets a parent.
  engine::Transform& make(const char* name, glm::vec3 pos, glm::quat rot = glm::quat(1, 0, 0, 0),
                          glm::vec3 scale = glm::vec3(1)) {
    auto& t = world.create(name).transform();
    t.setLocalPosition(pos);
    t.setLocalRotation(rot);
    t.setLocalScale(scale);
    return t;
  }
};

TEST_F(Transforms, WorldPoseComesThroughTheParentChain) {
  auto& parent = make("parent", {1, 0, 0}, engine::eulerDegrees(0, 90, 0), glm::vec3(2));
  auto& child = world.create("child", parent.gameObject()).transform();
  child.setLocalPosition({0, 0, 1});
  // Scale first, then turn, then move: (0, 0, 1) becomes (0, 0, 2), the quarter turn makes it (2,
  // 0, 0), and the parent's position gives (3, 0, 0).
  expectNear(child.position(), {3, 0, 0});
  expectNear(child.forward(), engine::kRight);  // a quarter turn right about +Y faces +X
  expectNear(child.lossyScale(), glm::vec3(2));

  child.setPosition({1, 4, 0});
  // The same steps backwards: (1, 4, 0) less (1, 0, 0) is (0, 4, 0), which a turn about Y leaves
  // alone, and halving gives (0, 2, 0).
  expectNear(child.localPosition(), {0, 2, 0});
  child.setRotation(glm::quat(1, 0, 0, 0));
  // To face the world's way the child has to undo its parent's 90 degrees.
  expectSameRotation(child.localRotation(), engine::eulerDegrees(0, -90, 0));
  expectNear(child.inverseTransformPoint(child.transformPoint({0.5f, -1, 2})), {0.5f, -1, 2});
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
  struct Case {
    const char* what;
    glm::vec3 pos;
    glm::quat rot;
    glm::vec3 scale;
  };
  // The scales are even on all axes on purpose. Under a turned parent with uneven scale, a
  // position, rotation and scale cannot in general reproduce the old world pose.
  const Case parents[] = {
      {"moved", {5, -2, 1}, glm::quat(1, 0, 0, 0), glm::vec3(1)},
      {"turned", {0, 0, 0}, engine::eulerDegrees(30, 120, -10), glm::vec3(1)},
      {"scaled", {1, 1, 1}, engine::eulerDegrees(0, 45, 0), glm::vec3(2.5f)},
  };
  for (const Case& p : parents) {
    SCOPED_TRACE(p.what);
    auto& parent = make("parent", p.pos, p.rot, p.scale);
    auto& obj = make("obj", {0.5f, 2, -3}, engine::eulerDegrees(10, 20, 30), glm::vec3(1.5f));
    const glm::vec3 pos = obj.position();
    const glm::quat rot = obj.rotation();
    const glm::vec3 scale = obj.lossyScale();

    ASSERT_TRUE(obj.setParent(&parent));
    EXPECT_EQ(obj.parent(), &parent);
    expectNear(obj.position(), pos, 1e-4f);
    expectSameRotation(obj.rotation(), rot);
    expectNear(obj.lossyScale(), scale, 1e-4f);

    obj.detach();
    expectNear(obj.position(), pos, 1e-4f);
    expectSameRotation(obj.rotation(), rot);
    // A root has no parent scale to divide out, so the local scale is the world scale again.
    expectNear(obj.localScale(), scale, 1e-4f);

    const glm::vec3 local = obj.localPosition();
    // With false the local numbers stay as they are and the object jumps to wherever they lie
    // under the new parent.
    obj.setParent(&parent, false);
    expectNear(obj.localPosition(), local);
    expectNear(obj.position(), parent.transformPoint(local), 1e-4f);
  }
}

TEST_F(Transforms, KeptWorldValuesFollowEveryChangeUpTheChain) {
  // Two identical chains: one read before each change (its world values are kept), the other
  // read only after it. Every change up the chain must show in the first exactly as in the second.
  struct Chain {
    engine::Transform *top, *mid, *leaf, *other;
  };
  auto chain = [&](const char* name) {
    Chain c{};
    c.top = &make(name, {1, 2, 3}, engine::eulerDegrees(10, 20, 30), glm::vec3(1.5f));
    c.mid = &world.create("mid", c.top->gameObject()).transform();
    c.mid->setLocalPosition({0.5f, 0, -1});
    c.mid->setLocalRotation(engine::eulerDegrees(0, 45, 0));
    c.leaf = &world.create("leaf", c.mid->gameObject()).transform();
    c.leaf->setLocalPosition({0, 1, 0.25f});
    // A second root with uneven scale, so that moving mid under it changes position, rotation and
    // scale together.
    c.other = &make("other", {-2, 0, 1}, engine::eulerDegrees(0, -30, 5), glm::vec3(0.5f, 1, 2));
    return c;
  };
  // Lambdas without captures turn into plain function pointers, so one table can hold them and run
  // the same change on either chain.
  const std::pair<const char*, void (*)(Chain&)> changes[] = {
      {"top moves", [](Chain& c) { c.top->setLocalPosition({4, 0, 0}); }},
      {"top turns", [](Chain& c) { c.top->setLocalRotation(engine::eulerDegrees(0, 90, 0)); }},
      {"top scales", [](Chain& c) { c.top->setLocalScale({2, 1, 0.5f}); }},
      {"mid placed in the world", [](Chain& c) { c.mid->setPosition({0, 3, 0}); }},
      {"mid turned in the world", [](Chain& c) { c.mid->setRotation(engine::eulerDegrees(5, 0, 0)); }},
      {"leaf moves", [](Chain& c) { c.leaf->translate({0.125f, 0, 0}); }},
      {"mid under another keeping its pose", [](Chain& c) { c.mid->setParent(c.other); }},
      {"mid under another keeping its locals", [](Chain& c) { c.mid->setParent(c.other, false); }},
      {"mid made a root", [](Chain& c) { c.mid->detach(false); }},
  };
  for (const auto& [what, change] : changes) {
    Chain read = chain("read"), fresh = chain("fresh");
    (void)read.leaf->position();
    (void)read.leaf->rotation();
    (void)read.mid->position();
    change(read);
    change(fresh);
    // Compared without tolerance: both chains have the same numbers and go through the same
    // change, so a difference points to a value kept from before it.
    EXPECT_EQ(read.leaf->position(), fresh.leaf->position()) << what;
    EXPECT_EQ(read.leaf->rotation(), fresh.leaf->rotation()) << what;
    EXPECT_EQ(read.mid->position(), fresh.mid->position()) << what;
    EXPECT_EQ(read.leaf->forward(), fresh.leaf->forward()) << what;
  }
}

TEST_F(Transforms, ChildrenStayOrderedAndCyclesAreRefused) {
  auto& root = make("root", {0, 0, 0});
  auto& a = world.create("a", root.gameObject()).transform();
  auto& b = world.create("b", root.gameObject()).transform();
  auto& c = world.create("c", root.gameObject()).transform();
  auto& deep = world.create("deep", b.gameObject()).transform();
  EXPECT_EQ(root.children(), (std::vector<engine::Transform*>{&a, &b, &c}));
  EXPECT_EQ(c.siblingIndex(), 2u);
  EXPECT_EQ(root.child(3), nullptr);
  // deep is a grandchild, so find looks further down than the direct children. An index past the
  // last child, as above, gives null.
  EXPECT_EQ(root.find("deep"), &deep);
  EXPECT_EQ(deep.root(), &root);

  // root under deep would close the ring root, b, deep, root, and a walk up the parents would not
  // end. A refused call returns false and leaves both links as they were.
  EXPECT_FALSE(root.setParent(&deep)) << "under its own descendant";
  EXPECT_FALSE(b.setParent(&b));
  EXPECT_EQ(root.parent(), nullptr);
  EXPECT_EQ(deep.parent(), &b);

  b.detach();
  // The gap closes, so c moves from index 2 to 1, and b comes back behind it rather than in its
  // old place.
  EXPECT_EQ(root.children(), (std::vector<engine::Transform*>{&a, &c}));
  b.setParent(&root);
  EXPECT_EQ(b.siblingIndex(), 2u) << "a new child goes last";
}

TEST_F(Transforms, ParentingUnderAHiddenObjectHidesIt) {
  auto& hidden = world.create("hidden");
  hidden.setActive(false);
  auto& obj = world.create("obj");
  obj.transform().setParent(&hidden.transform());
  // Hiding through a parent leaves the object's own flag alone, which is why it shows again as
  // soon as it is detached.
  EXPECT_TRUE(obj.activeSelf());
  EXPECT_FALSE(obj.activeInHierarchy());
  obj.transform().detach();
  EXPECT_TRUE(obj.activeInHierarchy());
}

TEST_F(Transforms, MainCameraIsTheTaggedShownEnabledOne) {
  auto& first = world.create("first").addComponent<engine::Camera>();
  auto& tagged = world.create("tagged");
  tagged.setTag("MainCamera");
  auto& main = tagged.addComponent<engine::Camera>();
  main.fieldOfView = 40.0f;
  // The tag wins over the camera added earlier. With the tagged one disabled the untagged one
  // serves, and with that one's object hidden there is none, so callers must expect null.
  EXPECT_EQ(world.mainCamera(), &main);
  main.enabled = false;
  EXPECT_EQ(world.mainCamera(), &first);
  first.gameObject().setActive(false);
  EXPECT_EQ(world.mainCamera(), nullptr);
}

TEST(Math, MoveTowardsStepsWithoutPassing) {
  struct Case {
    float from, to, step, expected;
  };
  // 0.9 + 0.3 would pass 1, so the result is the target itself. The step is a distance and works
  // in either direction: 1 towards 0 by 0.25 gives 0.75.
  const Case cases[] = {
      {0.0f, 1.0f, 0.3f, 0.3f},  {0.9f, 1.0f, 0.3f, 1.0f}, {1.0f, 0.0f, 0.25f, 0.75f},
      {0.2f, 0.0f, 0.2f, 0.0f},  {0.2f, 0.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.1f, 0.5f},
      {0.5f, 1.0f, -0.1f, 0.4f},  // a negative step moves away
  };
  for (const Case& c : cases) EXPECT_EQ(engine::moveTowards(c.from, c.to, c.step), c.expected) << c.from << "->" << c.to;

  EXPECT_EQ(engine::moveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 10.0f), glm::vec3(3, 4, 0));
  // The step is a length along the line, not one per axis. The target is 5 away, so a step of 1
  // covers a fifth of (3, 4, 0). The step of 10 above would pass the target and so lands on it.
  expectNear(engine::moveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 1.0f), {0.6f, 0.8f, 0});
}

TEST(Math, InterpolationClampsItsWeight) {
  struct Case {
    float t, expected;
  };
  // For example 2 + 0.25 * (6 - 2) = 3; weights below 0 or above 1 give the ends.
  for (const Case& c : {Case{-1.0f, 2.0f}, Case{0.0f, 2.0f}, Case{0.25f, 3.0f}, Case{1.0f, 6.0f}, Case{3.0f, 6.0f}})
    EXPECT_FLOAT_EQ(engine::lerp(2.0f, 6.0f, c.t), c.expected) << c.t;
  expectNear(engine::lerp(glm::vec3(0), glm::vec3(2), 5.0f), glm::vec3(2));
  expectNear(engine::lerpUnclamped(glm::vec3(0), glm::vec3(2), 1.5f), glm::vec3(3));

  const glm::quat from(1, 0, 0, 0);
  const glm::quat to = engine::eulerDegrees(0, 90, 0);
  expectSameRotation(engine::slerp(from, to, 0.5f), engine::eulerDegrees(0, 45, 0));
  expectSameRotation(engine::slerp(from, -to, 0.5f), engine::eulerDegrees(0, 45, 0));  // the shorter arc
  expectSameRotation(engine::slerp(from, to, 2.0f), to);
  // Halfway, nlerp meets slerp by symmetry. At other weights the two differ slightly, so for 0.3
  // only the unit length is checked.
  expectSameRotation(engine::nlerp(from, to, 0.5f), engine::eulerDegrees(0, 45, 0));
  EXPECT_NEAR(glm::length(engine::nlerp(from, to, 0.3f)), 1.0f, 1e-6f);
  EXPECT_NEAR(engine::angleDegrees(from, engine::slerp(from, to, 0.25f)), 22.5f, 1e-3f);
}

TEST(Math, LookRotationPointsForwardAlongTheDirectionWithWorldUp) {
  // The last direction is almost straight down, where little is left to fix the level right axis,
  // yet the result must still have no roll.
  const glm::vec3 directions[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-2, 0, 1}, {1, 1, 0}, {0, -3, 0.001f}};
  for (const glm::vec3& d : directions) {
    SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
    const glm::quat q = engine::lookRotation(d);
    expectNear(q * engine::kForward, glm::normalize(d));
    EXPECT_NEAR((q * engine::kRight).y, 0.0f, 1e-5f) << "no roll: the right axis stays level";
    EXPECT_GE((q * engine::kWorldUp).y, 0.0f) << "the up axis leans up";
  }
  // Straight up and down run along the world's up axis, so that axis cannot settle the roll. Only
  // a forward that fits and a result without NaN are asked for.
  for (const glm::vec3& d : {glm::vec3(0, 1, 0), glm::vec3(0, -1, 0)}) {
    const glm::quat q = engine::lookRotation(d);
    EXPECT_FALSE(glm::any(glm::isnan(q * engine::kWorldUp)));
    expectNear(q * engine::kForward, d);
  }
  // A zero vector has no direction to face, so the result is the identity.
  EXPECT_EQ(engine::lookRotation(glm::vec3(0)), glm::quat(1, 0, 0, 0));

  engine::World world;
  auto& t = world.create("looker").transform();
  t.setPosition({1, 0, 1});
  // lookAt takes a point, not a direction: from (1, 0, 1) to (1, 0, -4) is (0, 0, -5), which faces
  // along -Z.
  t.lookAt({1, 0, -4});
  expectNear(t.forward(), {0, 0, -1});
}

}  // namespace
