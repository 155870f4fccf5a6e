#pragma once

namespace game {

// The ring and the hall around it, in metres, world axes (+Y up). The canvas top is the
// world's ground: fighters stand at y = kCanvasTop and the ring's centre is the origin; the
// hall's floor lies kCanvasHeight below. The fighters' movement bounds and the arena builder
// both read these, so the ropes always stand where the fighters stop.
namespace ring {

inline constexpr float kCanvasTop = 0.0f;
inline constexpr float kCanvasHeight = 1.0f;              // canvas above the hall floor
inline constexpr float kFloorY = kCanvasTop - kCanvasHeight;
inline constexpr float kHalfInside = 3.05f;              // centre to the ropes: 6.1 m inside
inline constexpr float kApron = 0.6f;                    // canvas outside the ropes
inline constexpr float kHalfPlatform = kHalfInside + kApron;
inline constexpr float kPostRadius = 0.08f;
inline constexpr float kPostHeight = 1.5f;               // above the canvas
// The posts' axes stand at (±kPostCorner, ±kPostCorner), just outside the rope square.
inline constexpr float kPostCorner = kHalfInside + kPostRadius;
inline constexpr float kRopeRadius = 0.028f;
inline constexpr float kRopeHeights[3] = {0.45f, 0.85f, 1.25f};  // above the canvas
// How far from the centre, along x or z, a fighter's feet may go: the ropes less a body's width.
inline constexpr float kFighterLimit = kHalfInside - 0.4f;

// The hall.
inline constexpr float kBarrierHalf = 7.0f;              // low wall around the ring floor
inline constexpr float kStandsStart = 8.0f;              // first row of seats from the centre
inline constexpr float kRowDepth = 0.95f;
inline constexpr float kRowRise = 0.5f;
inline constexpr int kRows = 4;
inline constexpr float kTrussHeight = 6.5f;              // the overhead light rig, above the canvas

}  // namespace ring

}  // namespace game
