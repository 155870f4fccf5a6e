#include "engine/render/PngWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <stb_image_write.h>

namespace engine {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4)
    return fail("cannot write " + path + ": the image is " + std::to_string(width) + "x" + std::to_string(height) +
                " but holds " + std::to_string(rgba.size()) + " bytes");
  // Checked first so the message can say why (stb only says it failed).
  std::FILE* probe = std::fopen(path.c_str(), "wb");
  if (!probe) return fail("cannot write " + path + ": " + std::strerror(errno));
  std::fclose(probe);
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
    return fail("cannot write " + path + ": the PNG encoder failed (disk full?)");
  return true;
}

}  // namespace engine
