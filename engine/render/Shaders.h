#pragma once
#include <string>

namespace engine::shaders {

// GLSL bodies (no version line: ShaderProgram adds it) in the subset that desktop GLSL 3.30
// and GLSL ES 3.00 share. Attribute locations match Renderer's vertex layout.

// Lit pass: mesh vertex + RenderInstance, capsule stretch, crowd motion, sun with shadow map,
// local lights, hemisphere ambient, rim light, fog, tone curve and vignette. One program per
// way of lighting a surface: Full for RenderInstance::material.w 0 and 2 (a flat input tells
// whether shadows fall on it: a program of its own for either would double the driver's
// memory for compiled code), VertexLit for 1, and Matte for fully lit surfaces with neither
// highlight (roughness 0.8 or more) nor rim, whose sun is worked out per vertex with only the
// shadow looked up per pixel. (Full without the lookup for figures, which take no shadows, would
// save its cost per pixel but takes the driver tens of megabytes of compiled code.)
// `moving`: the vertex stage applies RenderInstance::motion (sway and bounce); still copies
// can use the cheaper one without.
enum class LitMode { Full = 0, VertexLit = 1, Matte = 2 };
constexpr int kLitModes = 3;
std::string litVertex(LitMode mode, bool moving);
std::string litFragment(LitMode mode);
// Shadow map pass: the same vertex placement, depth only.
std::string depthVertex(bool moving);
extern const char* const kDepthFragment;
// UI: screen-space quads with a colour and an optional alpha (font) or colour (image) texture.
extern const char* const kUiVertex;
extern const char* const kUiFragment;
// Low quality's scale-up: the smaller scene's texture over the whole target, drawn as three
// vertices with no buffers (gl_VertexID); its filter decides nearest or smooth.
extern const char* const kUpscaleVertex;
extern const char* const kUpscaleFragment;

}  // namespace engine::shaders
