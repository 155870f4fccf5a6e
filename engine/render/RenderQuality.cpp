/*
 * Converts between quality settings and their names; a name from renderQualityName parses back to
 * the same value.
 */
#include "engine/render/RenderQuality.h"

namespace engine {

std::optional<RenderQuality> parseRenderQuality(std::string_view name) {
  if (name == "full") return RenderQuality::Full;
  if (name == "low") return RenderQuality::Low;
  return std::nullopt;
}

const char* renderQualityName(RenderQuality quality) { return quality == RenderQuality::Low ? "low" : "full"; }

}  // namespace engine
