#pragma once
#include <cstdint>

#include "engine/render/HumanoidLook.h"
#include "game/content/ArenaBuilder.h"

namespace engine {
class Skeleton;
class World;
}  // namespace engine

namespace game {

struct Bout;
struct FighterLook;
struct FighterRig;

// A roster look as a figure look: the sRGB colours made linear, the hair style carried over,
// the build as the figure's girth. Height stays with the rig's scale.
engine::HumanoidLook figureLook(const FighterLook& look);

// Gives a fighter rig its drawn body: a figure on the rig's model following the fighter's
// animator, and one on the knocked-out body following the body's animator (each shows while
// its object shows, so the knock-out swap swaps the figures). skeleton: the fighters' own.
void addFigures(engine::World& world, FighterRig& rig, const engine::Skeleton& skeleton);

// Puts a bout on screen: the arena around it (seeded by seed), both fighters' figures, and the
// fight camera's object made the main camera (a Camera tagged "MainCamera" with the ears of
// the scene) unless the bout already has one.
Arena dressBout(engine::World& world, Bout& bout, const engine::Skeleton& skeleton, uint64_t seed);

}  // namespace game
