#pragma once

namespace engine::shaders {

// GLSL bodies (no version line: ShaderProgram adds it) in the subset that desktop GLSL 3.30
// and GLSL ES 3.00 share. Attribute locations match Renderer's vertex layout.

// Lit pass: mesh vertex + RenderInstance, capsule stretch, crowd motion, sun with shadow map,
// local lights, hemisphere ambient, rim light, fog, tone curve and vignette.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Shadow map pass: the same vertex placement, depth only.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// UI: screen-space quads with a colour and an optional alpha (font) or colour (image) texture.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::shaders
