#pragma once
#include <optional>
#include <string_view>

namespace engine {

// How much the renderer draws per frame.
//  - Full: everything (shadow map, moving crowd, every pixel at the target's size).
//  - Low: for slow machines: no shadow pass (the sun lights everything it faces), every
//    surface lit per vertex (no highlights or rims), instanced copies hold still and take
//    their low-detail mesh when they have one, figures have six-sided limbs and coarse
//    spheres, and the scene is drawn at kLowResolutionScale
//    of the target's size and scaled up unfiltered (the UI stays sharp).
enum class RenderQuality { Full, Low };

// The share of the target's width and height the low quality draws the scene at.
constexpr float kLowResolutionScale = 0.5f;

// "full" or "low" (exactly, lower case); nullopt for anything else.
std::optional<RenderQuality> parseRenderQuality(std::string_view name);
// "full" or "low".
const char* renderQualityName(RenderQuality quality);

}  // namespace engine
