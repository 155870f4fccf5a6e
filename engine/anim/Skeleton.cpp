/*
 * Builds a bone hierarchy from a JSON document and checks it on the way, calling fail on the value
 * at fault. Bones must be read before the IK section, because that section refers to bones by name
 * and looks them up among those already stored. The names, rest transforms and parent indices end
 * up in parallel arrays that share one index per bone.
 */
#include "engine/anim/Skeleton.h"

#include <cmath>

#include "engine/anim/JsonCursor.h"

namespace engine {

namespace {

int boneIndexAt(const Skeleton& s, const JsonCursor& c) {
  std::string n = c.string();
  int i = s.findBone(n);
  // readHand subscripts parents_ with this result, so it relies on fail throwing and -1 never
  // getting out.
  if (i < 0) c.fail("unknown bone \"" + n + "\"");
  return i;
}

glm::vec3 unitVector(const JsonCursor& c) {
  glm::vec3 v = c.vec3();
  float len = glm::length(v);
  // Written as a negated test so that a NaN length fails as well.
  if (!(len > 1e-6f)) c.fail("a direction cannot be zero");
  return v / len;
}

}  // namespace

int Skeleton::findBone(std::string_view boneName) const {
  for (std::size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == boneName) return static_cast<int>(i);
  return -1;
}

Skeleton Skeleton::parse(std::string name, const JsonCursor& root) {
  root.expectObject({"scale", "bones", "ik"});
  Skeleton s;
  s.name_ = std::move(name);
  const float scale = root.has("scale") ? root.at("scale").number(1e-6f, 1e6f) : 1.0f;
  s.readBones(root.at("bones"), scale);
  if (root.has("ik")) s.readIK(root.at("ik"));
  return s;
}

void Skeleton::readBones(const JsonCursor& bones, float scale) {
  std::size_t n = bones.arraySize();
  if (n == 0) bones.fail("a skeleton needs at least one bone");
  if (n > kMaxBones) bones.fail("a skeleton holds at most " + std::to_string(kMaxBones) + " bones");
  for (std::size_t i = 0; i < n; ++i) {
    JsonCursor b = bones.at(i);
    b.expectObject({"name", "parent", "offset", "rotation", "length", "axis"});
    Bone bone;
    bone.name = b.at("name").string();
    if (findBone(bone.name) >= 0) b.at("name").fail("bone \"" + bone.name + "\" is named twice");
    JsonCursor p = b.at("parent");
    if (p.isNull()) {
      if (i != 0) p.fail("only the first bone may be the root (parent null); name its parent");
    } else {
      if (i == 0) p.fail("the first bone is the root: its parent must be null");
      std::string parentName = p.string();
      // Only earlier bones are stored at this point, so a bone that names itself or a later one
      // counts as unknown. That gives the parents-first order LocalToModelJob needs: a root with
      // two children yields parents -1, 0, 0.
      bone.parent = findBone(parentName);
      if (bone.parent < 0) p.fail("unknown parent \"" + parentName + "\" (a parent must come before its children)");
    }
    // The document's scale applies to offsets and lengths, not to rotations or axes: an offset of
    // 10 at scale 0.01 is stored as 0.1.
    bone.rest.translation = b.at("offset").vec3() * scale;
    if (b.has("rotation")) bone.rest.rotation = b.at("rotation").rotationObject();
    if (b.has("length")) bone.length = b.at("length").number(0.0f, 1e6f) * scale;
    if (b.has("axis")) bone.axis = unitVector(b.at("axis"));
    // These three vectors must grow together, since restPose(), parents() and bone() are all read
    // with the same index.
    rest_.push_back(bone.rest);
    parents_.push_back(bone.parent);
    bones_.push_back(std::move(bone));
  }
}

void Skeleton::readIK(const JsonCursor& ik) {
  ik.expectObject({"leftHand", "rightHand", "lookAt"});
  const char* handKeys[2] = {"leftHand", "rightHand"};
  for (int h = 0; h < 2; ++h)
    if (ik.has(handKeys[h])) hands_[h] = readHand(ik.at(handKeys[h]));
  if (!ik.has("lookAt")) return;
  JsonCursor la = ik.at("lookAt");
  la.expectObject({"bone", "forward", "maxAngle"});
  lookAt_.bone = boneIndexAt(*this, la.at("bone"));
  if (la.has("forward")) lookAt_.forward = unitVector(la.at("forward"));
  if (la.has("maxAngle")) {
    float deg = la.at("maxAngle").number(0.0f, 180.0f);
    // LookAtJob::validate refuses a maxAngle of 0, so it is rejected here, while the document can
    // still be blamed.
    if (!(deg > 0.0f)) la.at("maxAngle").fail("maxAngle must be above 0 degrees");
    lookAt_.maxAngle = glm::radians(deg);
  }
}

Skeleton::HandChain Skeleton::readHand(const JsonCursor& hc) const {
  hc.expectObject({"chain", "pole"});
  JsonCursor chain = hc.at("chain");
  if (chain.arraySize() != 3) chain.fail("a hand chain names 3 bones: shoulder, elbow, wrist");
  int idx[3];
  for (std::size_t k = 0; k < 3; ++k) idx[k] = boneIndexAt(*this, chain.at(k));
  // Requiring direct parentage also rules out a bone listed twice in the chain.
  if (parents_[idx[1]] != idx[0]) chain.at(1).fail("the elbow bone must be a child of the shoulder bone");
  if (parents_[idx[2]] != idx[1]) chain.at(2).fail("the wrist bone must be a child of the elbow bone");
  HandChain out;
  out.upper = idx[0];
  out.middle = idx[1];
  out.end = idx[2];
  out.pole = hc.has("pole") ? unitVector(hc.at("pole")) : glm::vec3(0, -1, 0);
  return out;
}

}  // namespace engine
