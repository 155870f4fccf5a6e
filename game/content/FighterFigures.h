#pragma once

namespace engine {
class Skeleton;
class World;
}  // namespace engine

namespace game {

struct FighterRig;

// Gives a fighter rig its drawn body: a figure on the rig's model following the fighter's
// animator, and one on the knocked-out body following the body's animator (each shows while
// its object shows, so the knock-out swap swaps the figures). The roster look's sRGB colours
// are made linear, its hair style carried over, its build the figure's girth; height stays
// with the rig's scale. An object that already has a figure keeps it. skeleton: the
// fighters' own.
void addFigures(engine::World& world, FighterRig& rig, const engine::Skeleton& skeleton);

}  // namespace game
