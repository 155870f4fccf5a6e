/*
 * Builds each level from the one before it, channel by channel, until both sides are 1; a base
 * that fails the checks leaves the chain empty.
 */
#include "engine/render/MipChain.h"

#include <algorithm>

namespace engine {

MipChain::MipChain(int width, int height, int channels, std::vector<unsigned char> base) : channels_(channels) {
  const auto ch = std::size_t(channels);
  if (width <= 0 || height <= 0 || (channels != 1 && channels != 4) ||
      base.size() != std::size_t(width) * std::size_t(height) * ch)
    return;
  levels_.push_back({width, height, std::move(base)});
  while (levels_.back().width > 1 || levels_.back().height > 1) {
    // A reference into levels_, good only until the push_back below, which may reallocate the
    // vector.
    const Level& up = levels_.back();
    const int lw = up.width, lh = up.height;
    Level next{std::max(lw / 2, 1), std::max(lh / 2, 1), {}};
    next.texels.resize(std::size_t(next.width) * std::size_t(next.height) * ch);
    for (int y = 0; y < next.height; ++y)
      for (int x = 0; x < next.width; ++x)
        for (std::size_t c = 0; c < ch; ++c) {
          int sum = 0;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
              // Once a side is 1, the clamp reads its only texel twice, so the divisor stays 4.
              const int sx = std::min(x * 2 + dx, lw - 1), sy = std::min(y * 2 + dy, lh - 1);
              sum += up.texels[(std::size_t(sy) * std::size_t(lw) + std::size_t(sx)) * ch + c];
            }
          // Adding 2 rounds to nearest: 6 gives 2, and four 255s give 1022 / 4 = 255, which still
          // fits.
          next.texels[(std::size_t(y) * std::size_t(next.width) + std::size_t(x)) * ch + c] =
              static_cast<unsigned char>((sum + 2) / 4);
        }
    levels_.push_back(std::move(next));
  }
}

}  // namespace engine
