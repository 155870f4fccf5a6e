#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/BoneTransform.h"
#include "engine/anim/IKGoals.h"

namespace engine {

class JsonCursor;

// A bone hierarchy with its rest pose and the bones the IK pass works on. Bones are stored
// parents first, the root at index 0. Made by AnimLibrary from a *.skeleton.json file; shared,
// read-only, by every clip, controller and animator that names it.
class Skeleton {
 public:
  struct Bone {
    std::string name;
    int parent = -1;           // index of the parent bone; -1 for the root
    BoneTransform rest;        // rest pose, in the parent's frame (metres)
    float length = 0.0f;       // display length in metres, along axis
    glm::vec3 axis{0, 1, 0};   // the bone's direction in its own frame (unit)
  };
  // A shoulder-elbow-wrist chain (each the parent of the next) and the model-space direction
  // its elbow bends toward. Invalid (upper = -1) when the skeleton names no such chain.
  struct HandChain {
    int upper = -1, middle = -1, end = -1;
    glm::vec3 pole{0, -1, 0};
    bool valid() const { return upper >= 0; }
  };
  // The bone the look-at turns, its forward axis in its own frame, and the largest turn the
  // look-at may give it (radians). Invalid (bone = -1) when the skeleton names none.
  struct LookAt {
    int bone = -1;
    glm::vec3 forward{0, 0, 1};
    float maxAngle = 1.5707964f;
    bool valid() const { return bone >= 0; }
  };

  static constexpr std::size_t kMaxBones = 255;

  // Reads a skeleton document (the format is in assets/anim/FORMAT.md). Throws AssetError.
  static Skeleton parse(std::string name, const JsonCursor& root);

  const std::string& name() const { return name_; }
  std::size_t boneCount() const { return bones_.size(); }
  const Bone& bone(std::size_t index) const { return bones_[index]; }
  // Index of the named bone; -1 when there is none.
  int findBone(std::string_view boneName) const;
  std::span<const BoneTransform> restPose() const { return rest_; }
  std::span<const int> parents() const { return parents_; }
  const HandChain& hand(IKHand h) const { return hands_[int(h)]; }
  const LookAt& lookAt() const { return lookAt_; }

 private:
  // The parts of a skeleton document, read in this order by parse.
  void readBones(const JsonCursor& bones, float scale);
  void readIK(const JsonCursor& ik);
  HandChain readHand(const JsonCursor& hand) const;

  std::string name_;
  std::vector<Bone> bones_;
  std::vector<BoneTransform> rest_;
  std::vector<int> parents_;
  HandChain hands_[2];
  LookAt lookAt_;
};

}  // namespace engine
