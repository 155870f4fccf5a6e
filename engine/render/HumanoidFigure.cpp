#include "engine/render/HumanoidFigure.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/core/MathUtil.h"

namespace engine {

namespace {

struct Builder {
  const Skeleton& skeleton;
  std::vector<FigurePart>& out;
  float scale;  // metres per standing height 1.8 of the reference figure

  int bone(const char* name) const { return skeleton.findBone(name); }

  void capsule(int b, glm::vec3 from, glm::vec3 to, float r0, float r1, glm::vec3 colour, float rough = 0.7f,
               float rim = 0.0f) {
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
};

}  // namespace

glm::vec3 srgbToLinear(const glm::vec3& c) {
  auto f = [](float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return {f(c.x), f(c.y), f(c.z)};
}

std::vector<FigurePart> humanoidFigure(const Skeleton& skeleton, const HumanoidLook& look) {
  std::vector<FigurePart> parts;
  // Size from the neck's height above the hips: 0.518 m on the 1.8 m reference figure.
  float scale = 1.0f;
  int chest = skeleton.findBone("chest"), neck = skeleton.findBone("neck"), spine = skeleton.findBone("spine");
  if (chest >= 0 && neck >= 0) {
    float torso = glm::length(skeleton.restPose()[std::size_t(neck)].translation) +
                  glm::length(skeleton.restPose()[std::size_t(chest)].translation);
    if (torso > 0.0f) scale = torso / 0.518f;
  }
  Builder b{skeleton, parts, scale};
  const float w = std::clamp(look.build, 0.7f, 1.4f);
  const float g = std::clamp(look.handScale, 0.5f, 2.0f);
  const glm::vec3 skin = look.skin;
  const bool bareTop = look.top.x < 0.0f || look.top.y < 0.0f || look.top.z < 0.0f;
  const glm::vec3 top = bareTop ? skin : look.top;
  const float skinRim = 0.35f;

  // Trunks over the pelvis, with a waistband.
  int hips = b.bone("hips");
  b.ellipsoid(hips, {0, -0.01f, 0}, {0.175f * w, 0.135f, 0.125f * w}, look.shorts, 0.45f, 0.25f);
  b.ellipsoid(hips, {0, 0.085f, 0}, {0.168f * w, 0.045f, 0.122f * w}, look.shortsTrim, 0.5f);
  // Belly and chest.
  b.capsule(spine, {0, 0.02f, 0}, {0, 0.16f, 0}, 0.135f * w, 0.145f * w, top, 0.6f, skinRim);
  b.ellipsoid(chest, {0, 0.19f, 0.005f}, {0.19f * w, 0.17f, 0.125f * w}, top, 0.6f, skinRim);
  b.capsule(chest, {-0.17f * w, 0.305f, -0.005f}, {0.17f * w, 0.305f, -0.005f}, 0.075f * w, 0.075f * w, top, 0.6f,
            skinRim);
  b.capsule(neck, {0, -0.02f, 0}, {0, 0.08f, 0}, 0.06f * w, 0.055f * w, skin, 0.6f, skinRim);

  // Head: skull, jaw, nose, ears, eyes, hair.
  int head = b.bone("head");
  b.ellipsoid(head, {0, 0.115f, 0.01f}, {0.092f, 0.118f, 0.104f}, skin, 0.6f, skinRim);
  b.ellipsoid(head, {0, 0.055f, 0.035f}, {0.075f, 0.055f, 0.075f}, skin, 0.6f, skinRim);
  b.ellipsoid(head, {0, 0.105f, 0.112f}, {0.018f, 0.028f, 0.022f}, skin * 0.95f, 0.6f);
  b.ellipsoid(head, {-0.092f, 0.11f, 0.0f}, {0.018f, 0.03f, 0.022f}, skin * 0.92f);
  b.ellipsoid(head, {0.092f, 0.11f, 0.0f}, {0.018f, 0.03f, 0.022f}, skin * 0.92f);
  const glm::vec3 eye{0.03f, 0.025f, 0.02f};
  b.ellipsoid(head, {-0.035f, 0.135f, 0.094f}, {0.014f, 0.011f, 0.01f}, eye, 0.2f);
  b.ellipsoid(head, {0.035f, 0.135f, 0.094f}, {0.014f, 0.011f, 0.01f}, eye, 0.2f);
  b.ellipsoid(head, {0, 0.158f, 0.09f}, {0.07f, 0.012f, 0.02f}, look.hairColour * 0.8f + skin * 0.2f, 0.8f);
  switch (look.hair) {
    case HumanoidLook::Hair::Bald:
      break;
    case HumanoidLook::Hair::Buzz:
      b.ellipsoid(head, {0, 0.135f, -0.004f}, {0.094f, 0.1f, 0.105f}, look.hairColour * 0.8f + skin * 0.2f, 0.95f);
      break;
    case HumanoidLook::Hair::Short:
      b.ellipsoid(head, {0, 0.15f, -0.004f}, {0.097f, 0.095f, 0.106f}, look.hairColour, 0.9f);
      break;
    case HumanoidLook::Hair::Curly:
      b.ellipsoid(head, {0, 0.155f, -0.006f}, {0.106f, 0.1f, 0.113f}, look.hairColour, 1.0f);
      for (float x : {-0.06f, 0.0f, 0.06f})
        b.ellipsoid(head, {x, 0.22f, 0.01f}, {0.045f, 0.04f, 0.05f}, look.hairColour, 1.0f);
      break;
    case HumanoidLook::Hair::Long:
      b.ellipsoid(head, {0, 0.15f, -0.01f}, {0.104f, 0.105f, 0.112f}, look.hairColour, 0.9f);
      b.ellipsoid(head, {0, 0.05f, -0.06f}, {0.1f, 0.13f, 0.07f}, look.hairColour, 0.9f);
      break;
    case HumanoidLook::Hair::Ponytail:
      b.ellipsoid(head, {0, 0.15f, -0.006f}, {0.1f, 0.1f, 0.108f}, look.hairColour, 0.9f);
      b.capsule(head, {0, 0.15f, -0.11f}, {0, 0.0f, -0.16f}, 0.035f, 0.025f, look.hairColour, 0.9f);
      break;
    case HumanoidLook::Hair::Mohawk:
      b.ellipsoid(head, {0, 0.2f, -0.01f}, {0.025f, 0.06f, 0.11f}, look.hairColour, 0.9f);
      break;
  }

  // Arms and gloves, each side mirrored in x.
  for (int side = 0; side < 2; ++side) {
    const float sx = side == 0 ? -1.0f : 1.0f;
    const char* upper = side == 0 ? "upperArm.L" : "upperArm.R";
    const char* fore = side == 0 ? "forearm.L" : "forearm.R";
    const char* hand = side == 0 ? "hand.L" : "hand.R";
    const char* thigh = side == 0 ? "thigh.L" : "thigh.R";
    const char* shin = side == 0 ? "shin.L" : "shin.R";
    const char* foot = side == 0 ? "foot.L" : "foot.R";
    b.ellipsoid(b.bone(upper), {sx * 0.02f, 0.01f, 0}, {0.09f * w, 0.085f * w, 0.085f * w}, top, 0.6f, skinRim);
    b.capsule(b.bone(upper), {0, 0, 0}, {sx * 0.32f, 0, 0}, 0.062f * w, 0.05f * w, skin, 0.6f, skinRim);
    b.capsule(b.bone(fore), {0, 0, 0}, {sx * 0.22f, 0, 0}, 0.05f * w, 0.042f * w, skin, 0.6f, skinRim);
    // Cuff, then the glove with its thumb.
    b.capsule(b.bone(fore), {sx * 0.19f, 0, 0}, {sx * 0.26f, 0, 0}, 0.058f * g, 0.062f * g, look.shortsTrim * 0.9f,
              0.5f);
    b.ellipsoid(b.bone(hand), {sx * 0.075f * g, 0.0f, 0.012f * g}, {0.092f * g, 0.078f * g, 0.082f * g}, look.hands,
                0.3f, 0.2f);
    b.ellipsoid(b.bone(hand), {sx * 0.05f * g, 0.05f * g, 0.045f * g}, {0.035f * g, 0.03f * g, 0.042f * g},
                look.hands * 0.9f, 0.3f);
    // Legs: trunks' leg, thigh, shin, boot, foot.
    b.capsule(b.bone(thigh), {0, 0.02f, 0}, {0, -0.17f, 0}, 0.108f * w, 0.098f * w, look.shorts, 0.45f, 0.25f);
    b.capsule(b.bone(thigh), {sx * 0.01f, -0.02f, 0}, {0, -0.42f, 0}, 0.09f * w, 0.062f * w, skin, 0.6f, skinRim);
    b.capsule(b.bone(shin), {0, 0, 0}, {0, -0.3f, 0}, 0.062f * w, 0.048f * w, skin, 0.6f, skinRim);
    b.capsule(b.bone(shin), {0, -0.25f, 0}, {0, -0.42f, 0}, 0.055f, 0.052f, look.shoes, 0.5f);
    b.ellipsoid(b.bone(foot), {0, -0.025f, 0.06f}, {0.056f, 0.042f, 0.125f}, look.shoes, 0.5f);
  }
  return parts;
}

}  // namespace engine
