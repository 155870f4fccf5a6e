/*
 * Turns a skeleton and a look into one flat list of capsules and ellipsoids, each carrying the
 * index of its bone. humanoidFigure works out the size and the clamped girth and glove factors
 * once, then a Builder appends the body piece by piece to a single vector. The body methods give
 * measurements in metres of the reference figure; capsule() and ellipsoid() alone apply the scale
 * and drop parts without a bone, so a length scaled before it reaches them would be scaled twice.
 */
#include "engine/render/HumanoidFigure.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/core/MathUtil.h"

namespace engine {

namespace {

// Filled by position in humanoidFigure, so reordering the fields means reordering that list. It
// holds references: the skeleton, the look and the output vector must outlive it.
struct Builder {
  const Skeleton& skeleton;
  const HumanoidLook& look;
  std::vector<FigurePart>& out;
  float scale;    // metres per standing height 1.8 of the reference figure
  // Lengths along the limbs do not take this factor, so a heavy figure gets thicker while its
  // parts still span the same bones. The head, boots and feet leave it out too.
  float w;        // build: widens the body
  float g;        // glove size
  glm::vec3 top;  // the shirt, or the skin when bare-chested
  static constexpr float kSkinRim = 0.35f;

  int bone(const char* name) const { return skeleton.findBone(name); }

  void capsule(int b, glm::vec3 from, glm::vec3 to, float r0, float r1, glm::vec3 colour, float rough = 0.7f,
               float rim = 0.0f) {
    // Missing bones arrive as negative indices, so the body methods need no check of their own.
    if (b < 0) return;
    FigurePart p;
    p.bone = b;
    p.shape = FigurePart::Shape::Capsule;
    p.from = from * scale;
    p.to = to * scale;
    p.radiusFrom = r0 * scale;
    p.radiusTo = r1 * scale;
    p.colour = colour;
    p.roughness = rough;
    p.rim = rim;
    out.push_back(p);
  }
  void ellipsoid(int b, glm::vec3 centre, glm::vec3 radii, glm::vec3 colour, float rough = 0.7f, float rim = 0.0f,
                 glm::quat rot = glm::quat(1, 0, 0, 0)) {
    if (b < 0) return;
    FigurePart p;
    p.bone = b;
    p.shape = FigurePart::Shape::Ellipsoid;
    p.from = centre * scale;
    p.size = radii * scale;
    p.rotation = rot;
    p.colour = colour;
    p.roughness = rough;
    p.rim = rim;
    out.push_back(p);
  }

  // Trunks over the pelvis with a waistband, belly, chest, shoulders and neck.
  void torso() {
    const glm::vec3 skin = look.skin;
    int hips = bone("hips"), spine = bone("spine"), chest = bone("chest"), neck = bone("neck");
    ellipsoid(hips, {0, -0.01f, 0}, {0.175f * w, 0.135f, 0.125f * w}, look.shorts, 0.45f, 0.25f);
    // At this height the trunks' ellipsoid has narrowed to about 0.71 of its half width, 0.124 of
    // 0.175, so the 0.168 band stands out around it.
    ellipsoid(hips, {0, 0.085f, 0}, {0.168f * w, 0.045f, 0.122f * w}, look.shortsTrim, 0.5f);
    capsule(spine, {0, 0.02f, 0}, {0, 0.16f, 0}, 0.135f * w, 0.145f * w, top, 0.6f, kSkinRim);
    ellipsoid(chest, {0, 0.19f, 0.005f}, {0.19f * w, 0.17f, 0.125f * w}, top, 0.6f, kSkinRim);
    capsule(chest, {-0.17f * w, 0.305f, -0.005f}, {0.17f * w, 0.305f, -0.005f}, 0.075f * w, 0.075f * w, top, 0.6f,
            kSkinRim);
    capsule(neck, {0, -0.02f, 0}, {0, 0.08f, 0}, 0.06f * w, 0.055f * w, skin, 0.6f, kSkinRim);
  }

  // Skull, jaw, nose, ears, eyes and brows.
  void head() {
    const glm::vec3 skin = look.skin;
    int head = bone("head");
    ellipsoid(head, {0, 0.115f, 0.01f}, {0.092f, 0.118f, 0.104f}, skin, 0.6f, kSkinRim);
    ellipsoid(head, {0, 0.055f, 0.035f}, {0.075f, 0.055f, 0.075f}, skin, 0.6f, kSkinRim);
    ellipsoid(head, {0, 0.105f, 0.112f}, {0.018f, 0.028f, 0.022f}, skin * 0.95f, 0.6f);
    ellipsoid(head, {-0.092f, 0.11f, 0.0f}, {0.018f, 0.03f, 0.022f}, skin * 0.92f);
    ellipsoid(head, {0.092f, 0.11f, 0.0f}, {0.018f, 0.03f, 0.022f}, skin * 0.92f);
    const glm::vec3 eye{0.03f, 0.025f, 0.02f};
    ellipsoid(head, {-0.035f, 0.135f, 0.094f}, {0.014f, 0.011f, 0.01f}, eye, 0.2f);
    ellipsoid(head, {0.035f, 0.135f, 0.094f}, {0.014f, 0.011f, 0.01f}, eye, 0.2f);
    // One wide ellipsoid makes both brows. It follows the hair colour even on a bald head, with a
    // fifth of skin mixed in.
    ellipsoid(head, {0, 0.158f, 0.09f}, {0.07f, 0.012f, 0.02f}, look.hairColour * 0.8f + look.skin * 0.2f, 0.8f);
  }

  // Caps are set a little higher and further back than the skull, so they cover the crown and
  // leave the face free: the buzz cut tops out at 0.235 over the skull's 0.233, but its front ends
  // at 0.101, behind the face at 0.114. A style without a case here draws no hair.
  void hair() {
    const glm::vec3 c = look.hairColour;
    int head = bone("head");
    switch (look.hair) {
      case HumanoidLook::Hair::Bald:
        break;
      case HumanoidLook::Hair::Buzz:
        ellipsoid(head, {0, 0.135f, -0.004f}, {0.094f, 0.1f, 0.105f}, c * 0.8f + look.skin * 0.2f, 0.95f);
        break;
      case HumanoidLook::Hair::Short:
        ellipsoid(head, {0, 0.15f, -0.004f}, {0.097f, 0.095f, 0.106f}, c, 0.9f);
        break;
      case HumanoidLook::Hair::Curly:
        ellipsoid(head, {0, 0.155f, -0.006f}, {0.106f, 0.1f, 0.113f}, c, 1.0f);
        for (float x : {-0.06f, 0.0f, 0.06f}) ellipsoid(head, {x, 0.22f, 0.01f}, {0.045f, 0.04f, 0.05f}, c, 1.0f);
        break;
      case HumanoidLook::Hair::Long:
        ellipsoid(head, {0, 0.15f, -0.01f}, {0.104f, 0.105f, 0.112f}, c, 0.9f);
        ellipsoid(head, {0, 0.05f, -0.06f}, {0.1f, 0.13f, 0.07f}, c, 0.9f);
        break;
      case HumanoidLook::Hair::Ponytail:
        ellipsoid(head, {0, 0.15f, -0.006f}, {0.1f, 0.1f, 0.108f}, c, 0.9f);
        capsule(head, {0, 0.15f, -0.11f}, {0, 0.0f, -0.16f}, 0.035f, 0.025f, c, 0.9f);
        break;
      case HumanoidLook::Hair::Mohawk:
        ellipsoid(head, {0, 0.2f, -0.01f}, {0.025f, 0.06f, 0.11f}, c, 0.9f);
        break;
    }
  }

  // Shoulder, upper arm, forearm, then the cuff and the glove with its thumb; side 0 is the
  // left (-x), 1 the right.
  void arm(int side) {
    const float sx = side == 0 ? -1.0f : 1.0f;
    const glm::vec3 skin = look.skin;
    const int upper = bone(side == 0 ? "upperArm.L" : "upperArm.R");
    const int fore = bone(side == 0 ? "forearm.L" : "forearm.R");
    const int hand = bone(side == 0 ? "hand.L" : "hand.R");
    ellipsoid(upper, {sx * 0.02f, 0.01f, 0}, {0.09f * w, 0.085f * w, 0.085f * w}, top, 0.6f, kSkinRim);
    capsule(upper, {0, 0, 0}, {sx * 0.32f, 0, 0}, 0.062f * w, 0.05f * w, skin, 0.6f, kSkinRim);
    capsule(fore, {0, 0, 0}, {sx * 0.22f, 0, 0}, 0.05f * w, 0.042f * w, skin, 0.6f, kSkinRim);
    capsule(fore, {sx * 0.19f, 0, 0}, {sx * 0.26f, 0, 0}, 0.058f * g, 0.062f * g, look.shortsTrim * 0.9f, 0.5f);
    // The offset grows with g as the radii do, so a larger glove extends mostly outward from the
    // hand bone: it spans -0.017 to 0.167 along the arm at g 1, and -0.034 to 0.334 at g 2.
    ellipsoid(hand, {sx * 0.075f * g, 0.0f, 0.012f * g}, {0.092f * g, 0.078f * g, 0.082f * g}, look.hands, 0.3f, 0.2f);
    ellipsoid(hand, {sx * 0.05f * g, 0.05f * g, 0.045f * g}, {0.035f * g, 0.03f * g, 0.042f * g}, look.hands * 0.9f,
              0.3f);
  }

  // The trunks' leg, thigh, shin, boot and foot; side as for arm().
  void leg(int side) {
    const float sx = side == 0 ? -1.0f : 1.0f;
    const glm::vec3 skin = look.skin;
    const int thigh = bone(side == 0 ? "thigh.L" : "thigh.R");
    const int shin = bone(side == 0 ? "shin.L" : "shin.R");
    const int foot = bone(side == 0 ? "foot.L" : "foot.R");
    // Wider than the thigh inside it all the way down: at the hem, y -0.17, the cloth's radius is
    // 0.098 and the thigh's about 0.08, both times w.
    capsule(thigh, {0, 0.02f, 0}, {0, -0.17f, 0}, 0.108f * w, 0.098f * w, look.shorts, 0.45f, 0.25f);
    capsule(thigh, {sx * 0.01f, -0.02f, 0}, {0, -0.42f, 0}, 0.09f * w, 0.062f * w, skin, 0.6f, kSkinRim);
    capsule(shin, {0, 0, 0}, {0, -0.3f, 0}, 0.062f * w, 0.048f * w, skin, 0.6f, kSkinRim);
    capsule(shin, {0, -0.25f, 0}, {0, -0.42f, 0}, 0.055f, 0.052f, look.shoes, 0.5f);
    ellipsoid(foot, {0, -0.025f, 0.06f}, {0.056f, 0.042f, 0.125f}, look.shoes, 0.5f);
  }
};

// Size from the neck's height above the hips: 0.518 m on the 1.8 m reference figure.
float figureScale(const Skeleton& skeleton) {
  const int chest = skeleton.findBone("chest"), neck = skeleton.findBone("neck");
  if (chest < 0 || neck < 0) return 1.0f;
  const float torso = glm::length(skeleton.restPose()[std::size_t(neck)].translation) +
                      glm::length(skeleton.restPose()[std::size_t(chest)].translation);
  // A zero length would shrink every part to a point, so it falls back to the reference size. A
  // sum of 0.4662 gives 0.9.
  return torso > 0.0f ? torso / 0.518f : 1.0f;
}

}  // namespace

// Clamping keeps the base of pow from going negative; 0.5 comes out as about 0.214. It also turns
// a negative channel into 0, so passing HumanoidLook::top's bare-skin marker through here would
// give a black shirt.
glm::vec3 srgbToLinear(const glm::vec3& c) {
  auto f = [](float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return {f(c.x), f(c.y), f(c.z)};
}

std::vector<FigurePart> humanoidFigure(const Skeleton& skeleton, const HumanoidLook& look) {
  std::vector<FigurePart> parts;
  const bool bareTop = look.top.x < 0.0f || look.top.y < 0.0f || look.top.z < 0.0f;
  Builder b{skeleton,
            look,
            parts,
            figureScale(skeleton),
            std::clamp(look.build, 0.7f, 1.4f),
            std::clamp(look.handScale, 0.5f, 2.0f),
            bareTop ? look.skin : look.top};
  b.torso();
  b.head();
  b.hair();
  // Each side's arm, then its leg, mirrored in x.
  for (int side = 0; side < 2; ++side) {
    b.arm(side);
    b.leg(side);
  }
  // A part's place in the list depends on the hair style and on which bones exist, so it cannot
  // serve as a fixed index.
  return parts;
}

}  // namespace engine
