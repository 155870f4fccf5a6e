#pragma once
#include <cstdint>

#include "game/arena/ArenaBuilder.h"

namespace engine {
class Skeleton;
class World;
}  // namespace engine

namespace game {

struct Bout;
struct FighterRig;

// Gives a fighter rig its drawn body: a figure on the rig's model following the fighter's
// animator, and one on the knocked-out body following the body's animator (each shows while
// its object shows, so the knock-out swap swaps the figures). The roster look's sRGB colours
// are made linear, its hair style carried over, its build the figure's girth; height stays
// with the rig's scale. An object that already has a figure keeps it. skeleton: the
// fighters' own.
void addFigures(engine::World& world, FighterRig& rig, const engine::Skeleton& skeleton);

// Puts a bout on screen: the arena around it (seeded by seed), both fighters' figures, and the
// fight camera's object made the main camera (a Camera tagged "MainCamera" with the ears of
// the scene) unless the bout already has one.
Arena dressBout(engine::World& world, Bout& bout, const engine::Skeleton& skeleton, uint64_t seed);

}  // namespace game
