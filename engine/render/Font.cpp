#include "engine/render/Font.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

namespace engine {

namespace {

std::string missingHint(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  if (file.rfind("DejaVu", 0) == 0)
    return std::string("; it comes with the Debian package ") + Font::kPackage +
           " (apt-get install " + Font::kPackage + ", or run scripts/setup.sh)";
  return "";
}

uint32_t be32(const unsigned char* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

// stb_truetype trusts the file's offsets, so a truncated or foreign file would be read out of
// bounds: check the table directory, and that the tables the rasteriser needs lie inside.
bool plausibleTrueType(const std::vector<unsigned char>& f) {
  if (f.size() < 12) return false;
  const uint32_t tag = be32(f.data());
  if (tag != 0x00010000u && tag != 0x74727565u /* true */) return false;
  const std::size_t tables = (std::size_t(f[4]) << 8) | f[5];
  if (tables == 0 || 12 + 16 * tables > f.size()) return false;
  int needed = 0;
  for (std::size_t i = 0; i < tables; ++i) {
    const unsigned char* e = f.data() + 12 + 16 * i;
    const uint64_t offset = be32(e + 8), length = be32(e + 12);
    if (offset + length > f.size()) return false;
    for (const char* t : {"cmap", "head", "hhea", "hmtx", "loca", "glyf"})
      if (std::equal(t, t + 4, e)) ++needed;
  }
  return needed == 6;
}

// Rasterises the three ranges (32.., 160.., U+2010..) into a fresh atlas of width x height;
// false when they do not fit.
bool packRanges(const std::vector<unsigned char>& ttf, float bake, int width, int height,
                std::vector<unsigned char>& atlas, std::vector<stbtt_packedchar>* const (&sets)[3]) {
  atlas.assign(std::size_t(width) * std::size_t(height), 0);
  stbtt_pack_context pc;
  if (!stbtt_PackBegin(&pc, atlas.data(), width, height, 0, 2, nullptr)) return false;
  constexpr int kFirst[3] = {32, 160, 0x2010};
  stbtt_pack_range ranges[3] = {};
  for (int r = 0; r < 3; ++r) {
    ranges[r].font_size = bake;
    ranges[r].first_unicode_codepoint_in_range = kFirst[r];
    ranges[r].num_chars = int(sets[r]->size());
    ranges[r].chardata_for_range = sets[r]->data();
  }
  const int ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges, 3);
  stbtt_PackEnd(&pc);
  return ok != 0;
}

}  // namespace

void Font::requireReadable(const std::string& path) {
  if (!std::ifstream(path, std::ios::binary))
    throw std::runtime_error("font file " + path + " is missing or cannot be read" + missingHint(path));
}

Font::Font(const std::string& path, float bakePixels) : path_(path), bake_(std::clamp(bakePixels, 16.0f, 128.0f)) {
  requireReadable(path);
  // Read in one piece: a character-at-a-time copy of the file took as long as baking the glyphs.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<unsigned char> ttf(std::size_t(std::max<std::streamoff>(0, in.tellg())));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(ttf.data()), std::streamsize(ttf.size()));
  ttf.resize(std::size_t(std::max<std::streamsize>(0, in.gcount())));
  stbtt_fontinfo info;
  if (!plausibleTrueType(ttf) || !stbtt_InitFont(&info, ttf.data(), 0))
    throw std::runtime_error("font file " + path + " is not a TrueType font" + missingHint(path));

  // As short an atlas as holds the glyphs: a square one is mostly empty, and the texture made
  // from it (with its mipmaps) is held for the whole run.
  atlasWidth_ = bake_ > 64.0f ? 2048 : 1024;
  // The web page's fonts hold these three ranges only (web/CutFonts.cmake): change both together.
  std::vector<stbtt_packedchar> a(95), l(96), p(24);
  std::vector<stbtt_packedchar>* const sets[3] = {&a, &l, &p};
  bool packed = false;
  std::vector<unsigned char> coverage;
  for (atlasHeight_ = atlasWidth_ / 4; atlasHeight_ <= atlasWidth_; atlasHeight_ *= 2)
    if ((packed = packRanges(ttf, bake_, atlasWidth_, atlasHeight_, coverage, sets))) break;
  if (!packed) throw std::runtime_error("font " + path + ": the glyphs do not fit the atlas");
  // The mip levels too: a font is made off the thread that draws, which then only uploads.
  atlas_ = MipChain(atlasWidth_, atlasHeight_, 1, std::move(coverage));
  auto copy = [](const std::vector<stbtt_packedchar>& src, std::vector<Baked>& dst) {
    for (const auto& c : src)
      dst.push_back({float(c.x0), float(c.y0), float(c.x1), float(c.y1), c.xoff, c.yoff, c.xoff2, c.yoff2, c.xadvance});
  };
  copy(a, ascii_);
  copy(l, latin_);
  copy(p, punctuation_);

  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  const float s = stbtt_ScaleForPixelHeight(&info, 1.0f);
  ascent_ = float(asc) * s;
  lineHeight_ = float(asc - desc + gap) * s;
}

char32_t Font::nextCodePoint(std::string_view s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

const Font::Baked* Font::find(char32_t cp) const {
  if (cp >= 32 && cp <= 126) return &ascii_[cp - 32];
  if (cp >= 160 && cp <= 255) return &latin_[cp - 160];
  if (cp >= 0x2010 && cp <= 0x2027) return &punctuation_[cp - 0x2010];
  return &ascii_['?' - 32];
}

float Font::advance(char32_t cp, float size) const { return find(cp)->xadvance * size / bake_; }

float Font::width(std::string_view utf8, float size) const {
  float w = 0.0f;
  for (std::size_t i = 0; i < utf8.size();) w += advance(nextCodePoint(utf8, i), size);
  return w;
}

bool Font::glyph(char32_t cp, float size, glm::vec2& pen, Quad& out) const {
  const Baked* b = find(cp);
  const float k = size / bake_;
  const bool blank = b->x1 <= b->x0 || b->y1 <= b->y0;
  if (!blank) {
    glm::vec2 lo{b->xoff * k, b->yoff * k}, hi{b->xoff2 * k, b->yoff2 * k};
    glm::vec2 uvLo{b->x0, b->y0}, uvHi{b->x1, b->y1};
    // A quad thinner than a pixel can fall between two pixel centres and draw nothing: the
    // stem of an "i" or "l" at 10 px is 0.9 px wide. Such a quad grows about its middle, its
    // atlas rectangle with it at the same texels per pixel, so the glyph samples as it would
    // and the added edge reads the empty padding the packer leaves around every glyph. The
    // least size stays above one pixel by more than the rasteriser's snapping of corners.
    constexpr float kLeastPixels = 1.125f;
    for (int axis = 0; axis < 2; ++axis) {
      const float extent = hi[axis] - lo[axis];
      if (extent >= kLeastPixels) continue;
      const float grow = 0.5f * (kLeastPixels - extent), texelsPerPixel = (uvHi[axis] - uvLo[axis]) / extent;
      lo[axis] -= grow;
      hi[axis] += grow;
      uvLo[axis] -= grow * texelsPerPixel;
      uvHi[axis] += grow * texelsPerPixel;
    }
    out.min = pen + lo;
    out.max = pen + hi;
    const glm::vec2 inv(1.0f / float(atlasWidth_), 1.0f / float(atlasHeight_));
    out.uvMin = uvLo * inv;
    out.uvMax = uvHi * inv;
  }
  pen.x += b->xadvance * k;
  return !blank;
}

}  // namespace engine
