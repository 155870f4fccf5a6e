#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// An image and its mip levels down to 1x1, each level the rounded mean of the 2x2 texels above
// it (an odd edge repeats its last texel). Made on the CPU and without GL, so that it can be
// made on any thread before a texture needs it; the driver's own mipmap generation compiles
// blit shaders on first use, which on the software rasteriser costs more memory than all the
// UI's textures together.
class MipChain {
 public:
  struct Level {
    int width = 0, height = 0;
    std::vector<unsigned char> texels;  // width * height * channels bytes, rows from the top
  };

  MipChain() = default;
  // base: width * height * channels bytes (channels 1 or 4); width and height > 0. A base of
  // the wrong size gives an empty chain.
  MipChain(int width, int height, int channels, std::vector<unsigned char> base);

  bool empty() const { return levels_.empty(); }
  int channels() const { return channels_; }
  // The base first, then each halving; empty for an empty chain.
  const std::vector<Level>& levels() const { return levels_; }

 private:
  int channels_ = 1;
  std::vector<Level> levels_;
};

}  // namespace engine
