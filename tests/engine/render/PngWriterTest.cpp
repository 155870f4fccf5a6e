// Screenshots must read back as exactly the pixels written, whatever their size and content, and
// a write that cannot happen says why.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/render/PngWriter.h"

namespace {

namespace fs = std::filesystem;

// Sends pictures through engine::writePng and back through stb_image, then checks that requests it
// cannot fulfil fail with a message. paint turns a Picture's size and kind of content into RGBA
// bytes, which the first test writes, reloads and compares. One temporary file, named after the
// process id, is overwritten for each picture and removed at the end.
struct Picture {
  const char* name;
  int width;
  int height;
  bool noisy;  // random bytes do not compress: the data spans several chunks
};

std::vector<uint8_t> paint(const Picture& p) {
  std::vector<uint8_t> rgba(std::size_t(p.width) * std::size_t(p.height) * 4);
  std::mt19937 noise(7);
  // The plain pattern varies with column and channel, so swapped channels or shifted columns
  // change the bytes. In the 3 by 5 picture, byte 6 is pixel 1, channel 2: 3 + 120 + 0 = 123.
  // Larger sums wrap modulo 256.
  for (std::size_t i = 0; i < rgba.size(); ++i)
    rgba[i] = p.noisy ? uint8_t(noise()) : uint8_t((i / 4 % std::size_t(p.width)) * 3 + i % 4 * 60 + i / 997);
  return rgba;
}

TEST(PngWriter, WrittenPicturesReadBackPixelForPixel) {
  const Picture pictures[] = {
      {"one pixel", 1, 1, false}, {"odd size", 3, 5, false}, {"gradient", 640, 360, false}, {"noise", 300, 200, true}};
  const fs::path file = fs::temp_directory_path() / ("ringside_png_" + std::to_string(::getpid()) + ".png");
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.name);
    const std::vector<uint8_t> rgba = paint(p);
    std::string error;
    ASSERT_TRUE(engine::writePng(file.string(), p.width, p.height, rgba, &error)) << error;
    int w = 0, h = 0, channels = 0;
    // The last argument forces four channels in memory, while channels reports what the file
    // itself holds, so the check on it below shows that alpha was stored.
    stbi_uc* back = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(back, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, p.width);
    EXPECT_EQ(h, p.height);
    EXPECT_EQ(channels, 4);
    EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), back));
    stbi_image_free(back);
  }
  fs::remove(file);
}

TEST(PngWriter, AWriteThatCannotHappenSaysWhy) {
  std::string error;
  EXPECT_FALSE(engine::writePng("/nonexistent-folder/x.png", 2, 2, std::vector<uint8_t>(16), &error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
  // Two by two pixels need 16 bytes, so 15 must be refused, with the size in the message and no
  // file left behind.
  EXPECT_FALSE(engine::writePng("unused.png", 2, 2, std::vector<uint8_t>(15), &error));
  EXPECT_NE(error.find("2x2"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists("unused.png"));
}

}  // namespace
