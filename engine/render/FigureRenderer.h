#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderInstance.h"

namespace engine {

class Animator;
class Skeleton;

// One solid of a figure, fixed to a bone.
struct FigurePart {
  enum class Shape { Capsule, Ellipsoid, Box };
  int bone = -1;  // index into the pose (the skeleton's bone order); -1: the object itself
  Shape shape = Shape::Capsule;
  // Capsule: the centres of its two ends, in the bone's frame (metres). Ellipsoid and box: the
  // centre is `from`.
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  float radiusFrom = 0.05f;  // capsule radius at `from`, metres, more than 0
  float radiusTo = 0.05f;    // capsule radius at `to`
  glm::vec3 size{0.05f};     // ellipsoid radii or box half extents, metres, in the part's frame
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // ellipsoid or box turn in the bone's frame
  glm::vec3 colour{1.0f};    // linear RGB
  float roughness = 0.7f;
  float rim = 0.0f;
};

// Draws a stylised figure as solids fixed to the bones of an animated pose: each frame the
// parts follow the Animator's model pose (IK and look-at included) times the transform of the
// animator's object, so whatever moves the pose or the object moves the figure. The figure
// shows while its own object is shown (hide it to swap in another body).
// Pose source, first that applies: `pose` (placed by this object's transform) when not empty;
// the animator's model pose once it has one; the skeleton's rest pose (placed by the
// animator's object, else this object). A part whose bone is outside the pose is not drawn.
class FigureRenderer : public Component {
  ENGINE_COMPONENT(FigureRenderer)
 public:
  std::vector<FigurePart> parts;
  // The animator to follow (on this object or another, such as the parent); null: the Animator
  // on this object, looked up when first drawn.
  Animator* animator = nullptr;
  // The skeleton for the rest pose; null: the animator's.
  const Skeleton* skeleton = nullptr;
  // Model-space bone matrices that replace the animator's pose when not empty (a held pose).
  std::vector<glm::mat4> pose;
  bool castsShadow = true;
  // Whether shadows fall on the figure itself. Off by default: on rounded stylised bodies the
  // shadow map's texels show as jagged stripes in close-ups, while the figure's shadow on the
  // floor keeps it standing on the ground.
  bool receivesShadows = false;
  // In [0, 1]: how far every part's colour is lifted toward white, glowing a little (a struck
  // figure's flash); 0, the default, draws the parts as they are. Values outside are clamped.
  float flash = 0.0f;

  // Appends this figure's solids in world space, by the mesh each is drawn with.
  void appendInstances(std::vector<RenderInstance>& capsules, std::vector<RenderInstance>& ellipsoids,
                       std::vector<RenderInstance>& boxes);
  // The pose the next draw uses (see above); empty when there is none.
  const std::vector<glm::mat4>& currentPose();

  // Model-space matrices of a skeleton's rest pose.
  static std::vector<glm::mat4> restPose(const Skeleton& skeleton);

 private:
  std::vector<glm::mat4> rest_;
  const Skeleton* restOf_ = nullptr;
  bool lookedUp_ = false;
};

}  // namespace engine
