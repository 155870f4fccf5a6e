#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MipChain.h"

namespace engine {

// A TrueType font baked once into a coverage atlas (stb_truetype) for the printable ASCII and
// Latin-1 characters and the dashes, quotes, bullet and ellipsis of U+2010..U+2027; others draw
// as '?'. Sizes are in pixels; text is UTF-8.
// Loading throws std::runtime_error naming the path and, for the DejaVu fonts the game uses,
// the Debian package that provides them, when the file is missing or not a font.
class Font {
 public:
  // The game's fonts (DejaVu, from Debian's fonts-dejavu-core).
  static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr const char* kPackage = "fonts-dejavu-core";

  // Throws the same error the constructor would when the file at path cannot be opened, without
  // reading it: a start-up check for fonts that are loaded later.
  static void requireReadable(const std::string& path);

  // bakePixels: the size the atlas is drawn at (16..128, clamped); larger text is scaled up.
  explicit Font(const std::string& path, float bakePixels = 56.0f);

  // One glyph's quad for a pen position on the baseline, scaled to size pixels.
  struct Quad {
    glm::vec2 min, max;      // screen pixels
    glm::vec2 uvMin, uvMax;  // atlas coordinates
  };
  // Places the glyph of code point cp at pen (baseline) and advances pen.x; returns false for
  // a blank glyph (space), which only advances. A quad is at least 1.125 pixels wide and high
  // (a thin glyph at a small size grows about its middle), so that every glyph with ink covers
  // a pixel centre wherever it lands.
  bool glyph(char32_t cp, float size, glm::vec2& pen, Quad& out) const;
  float advance(char32_t cp, float size) const;
  float width(std::string_view utf8, float size) const;
  // Ascent above the baseline and the distance between baselines, for size pixels.
  float ascent(float size) const { return ascent_ * size; }
  float lineHeight(float size) const { return lineHeight_ * size; }

  // Atlas: atlasWidth x atlasHeight coverage bytes (one channel), rows from the top, with its
  // mip levels, made with the font so that a texture needs only uploading them; both sizes
  // powers of two, the height as small as holds the glyphs.
  int atlasWidth() const { return atlasWidth_; }
  int atlasHeight() const { return atlasHeight_; }
  const MipChain& atlas() const { return atlas_; }
  // Frees the atlas's pixels once a texture holds them: atlas() is empty afterwards, while
  // the atlas's size and the glyph quads stay as they were.
  void releaseAtlas() { atlas_ = MipChain(); }
  const std::string& path() const { return path_; }

  // Decodes the next code point of UTF-8 text at i and moves i past it (U+FFFD on bad bytes).
  static char32_t nextCodePoint(std::string_view s, std::size_t& i);

 private:
  struct Baked {
    float x0, y0, x1, y1;      // atlas pixels
    float xoff, yoff, xoff2, yoff2, xadvance;  // bake pixels
  };
  const Baked* find(char32_t cp) const;

  std::string path_;
  float bake_ = 56.0f;
  int atlasWidth_ = 1024;
  int atlasHeight_ = 1024;
  MipChain atlas_;
  std::vector<Baked> ascii_;   // 32..126
  std::vector<Baked> latin_;   // 160..255
  std::vector<Baked> punctuation_;  // U+2010..U+2027
  float ascent_ = 0.8f;        // per pixel of size
  float lineHeight_ = 1.2f;
};

}  // namespace engine
