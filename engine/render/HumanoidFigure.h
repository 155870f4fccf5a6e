#pragma once
#include <vector>

#include "engine/render/FigureRenderer.h"
#include "engine/render/HumanoidLook.h"

namespace engine {

class Skeleton;

// The parts of a stylised humanoid for a skeleton with the bones of the humanoid skeleton
// (hips, spine, chest, neck, head, upperArm/forearm/hand/thigh/shin/foot .L and .R; see
// assets/anim/FORMAT.md), sized from the bones' rest offsets so any height fits. Bones the
// skeleton lacks get no parts.
std::vector<FigurePart> humanoidFigure(const Skeleton& skeleton, const HumanoidLook& look);

}  // namespace engine
