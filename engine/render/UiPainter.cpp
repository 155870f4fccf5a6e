/*
 * Turns the UI's command list into textured triangles and draws them with as few texture changes
 * as their order allows. draw() walks the commands, and each one calls setBatch before it adds
 * quads; a change of texture or mode closes the run of vertices gathered so far as a batch. After
 * the last command, submit() uploads the vertices together and draws the batches in order, which
 * keeps later commands on top. Plain rectangles, circles and rounded corners share one disc
 * texture and the glyphs' mode, so a run of shapes stays in one batch. The vertex and batch lists
 * are empty again between calls of draw().
 */
#include "engine/render/UiPainter.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/MipChain.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"

namespace engine {

namespace {

// Even, so that uv 0.5 falls between the four middle texels, which are fully covered: solid shapes
// sample there.
constexpr int kDiscTexels = 128;
constexpr float kBoldFrom = 28.0f;

// Uploads an image with its mip chain (halved on the CPU: see MipChain).
unsigned makeTexture(const MipChain& image) {
  const GLenum format = image.channels() == 1 ? GL_RED : GL_RGBA;
  const GLint internal = image.channels() == 1 ? GL_R8 : GL_RGBA8;
  unsigned t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // Rows are packed tightly. With GL's default alignment of 4, a one-channel level 2 texels wide
  // would be read 4 bytes per row, skewing it and running past its end.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  int mip = 0;
  for (const MipChain::Level& level : image.levels())
    glTexImage2D(GL_TEXTURE_2D, mip++, internal, level.width, level.height, 0, format, GL_UNSIGNED_BYTE,
                 level.texels.data());
  // A mipmapped filter needs every level down to 1 x 1; with a gap in the chain the texture is
  // incomplete and does not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Shapes and images use uv right up to 0 and 1, where repeating would blend in texels from the
  // opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

UiPainter::UiPainter(Log* log, const std::string& regularFont, const std::string& boldFont)
    : UiPainter(std::make_unique<Font>(regularFont.empty() ? Font::kRegularPath : regularFont),
                std::make_unique<Font>(boldFont.empty() ? Font::kBoldPath : boldFont), log) {}

UiPainter::UiPainter(std::unique_ptr<Font> regular, std::unique_ptr<Font> bold, Log* log)
    : log_(log), regular_(std::move(regular)), bold_(std::move(bold)) {
  shader_ = std::make_unique<ShaderProgram>("ui", shaders::kUiVertex, shaders::kUiFragment);
  regularTex_ = makeTexture(regular_->atlas());
  boldTex_ = makeTexture(bold_->atlas());
  // The textures hold the glyphs now; a copy on our side would only take memory.
  regular_->releaseAtlas();
  bold_->releaseAtlas();
  // A disc with a one-texel soft edge: circles, and the corners of rounded rectangles. It is
  // coverage like the glyphs' and drawn as they are (mode 1): the software rasteriser compiles
  // its fragment code again for each texture format a draw samples, at a first frame's cost.
  std::vector<unsigned char> disc(kDiscTexels * kDiscTexels);
  for (int y = 0; y < kDiscTexels; ++y)
    for (int x = 0; x < kDiscTexels; ++x) {
      // Texel centres mapped to -1..1: column 0 gives about -0.992 and column 127 about 0.992.
      float dx = (float(x) + 0.5f) / kDiscTexels * 2.0f - 1.0f, dy = (float(y) + 0.5f) / kDiscTexels * 2.0f - 1.0f;
      float d = std::sqrt(dx * dx + dy * dy);
      // Coverage is 0.5 at distance 1 and runs from 1 to 0 between 1 - 1/128 and 1 + 1/128, a ramp
      // one texel wide.
      float a = std::clamp((1.0f - d) * kDiscTexels * 0.5f + 0.5f, 0.0f, 1.0f);
      disc[y * kDiscTexels + x] = static_cast<unsigned char>(a * 255.0f);
    }
  discTex_ = makeTexture(MipChain(kDiscTexels, kDiscTexels, 1, std::move(disc)));
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // Must be bound before the attribute pointers are set: each pointer records the current buffer
  // in the vertex array. submit() can then refill the same buffer without setting them again.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, colour)));
  glBindVertexArray(0);
}

UiPainter::~UiPainter() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  unsigned own[] = {regularTex_, boldTex_, discTex_};
  glDeleteTextures(3, own);
  for (auto& [name, t] : textures_) glDeleteTextures(1, &t.id);
}

void UiPainter::addTexture(const std::string& name, int width, int height, const std::vector<unsigned char>& rgba) {
  // Bad input is dropped without a message, and an existing texture of that name stays. The sizes
  // are multiplied as size_t because 32768 x 32768 x 4 would overflow an int.
  if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4) return;
  auto it = textures_.find(name);
  // Adding a name again replaces its image, so the old texture is freed first. An image named
  // "circle" or "rounded" is stored but not drawn, since draw() tests those names before it looks
  // here.
  if (it != textures_.end()) glDeleteTextures(1, &it->second.id);
  const auto bytes = std::ptrdiff_t(std::size_t(width) * std::size_t(height) * 4);
  textures_[name] = Texture{makeTexture(MipChain(width, height, 4, {rgba.begin(), rgba.begin() + bytes}))};
}

// Two triangles sharing the diagonal from a to b; uva belongs to corner a and uvb to corner b.
void UiPainter::quad(glm::vec2 a, glm::vec2 b, glm::vec2 uva, glm::vec2 uvb, const glm::vec4& c) {
  vertices_.push_back({a, uva, c});
  vertices_.push_back({{b.x, a.y}, {uvb.x, uva.y}, c});
  vertices_.push_back({b, uvb, c});
  vertices_.push_back({a, uva, c});
  vertices_.push_back({b, uvb, c});
  vertices_.push_back({{a.x, b.y}, {uva.x, uvb.y}, c});
}

void UiPainter::flush(unsigned texture, int mode) {
  // Nothing was added since the last batch, so a change of texture leaves no empty draw call
  // behind.
  if (vertices_.size() == batchFirst_) return;
  batches_.push_back({texture, mode, batchFirst_, vertices_.size() - batchFirst_});
  batchFirst_ = vertices_.size();
}

void UiPainter::submit() {
  // One upload for the whole UI: a buffer store per batch would be a fresh allocation each time,
  // and a deferred rasteriser keeps every one of them until the frame is drawn.
  if (!vertices_.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(UiVertex)), vertices_.data(), GL_STREAM_DRAW);
    const GLint modeUniform = shader_->uniform("uMode");
    for (const Batch& b : batches_) {
      glBindTexture(GL_TEXTURE_2D, b.texture);
      glUniform1i(modeUniform, b.mode);
      glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
      ++drawCalls_;
    }
  }
  // clear() keeps the capacity, so later frames reuse the memory.
  vertices_.clear();
  batches_.clear();
  batchFirst_ = 0;
}

void UiPainter::setBatch(unsigned texture, int mode) {
  if (texture == batchTexture_ && mode == batchMode_) return;
  // The waiting vertices belong to the old texture and mode, so they are closed before the new
  // pair is stored. For the same reason, callers must set the batch before adding quads.
  flush(batchTexture_, batchMode_);
  batchTexture_ = texture;
  batchMode_ = mode;
}

void UiPainter::roundedRect(const ScreenRect& r, float radius, const glm::vec4& c) {
  glm::vec2 a = r.min, b = r.max;
  // At most half of each side, or opposite corners would overlap. An empty or inverted rectangle
  // gives k of 0 or less and takes the plain path below.
  float k = std::min({radius, (b.x - a.x) * 0.5f, (b.y - a.y) * 0.5f});
  if (k <= 0.5f) {
    quad(a, b, {0.5f, 0.5f}, {0.5f, 0.5f}, c);
    return;
  }
  // Nine pieces: corners from the disc's quadrants, the rest from its solid centre.
  const float xs[4] = {a.x, a.x + k, b.x - k, b.x};
  const float ys[4] = {a.y, a.y + k, b.y - k, b.y};
  // A 100 x 40 rectangle with radius 10 is cut at x 0, 10, 90 and 100. The outer columns stretch
  // half the disc over 10 pixels each, and the middle one holds u at 0.5.
  const float us[4] = {0.0f, 0.5f, 0.5f, 1.0f};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], us[j]}, {us[i + 1], us[j + 1]}, c);
    }
}

std::vector<std::string> UiPainter::layoutLines(std::string_view text, float size, float maxWidth, bool wrap) const {
  const Font& f = font(size >= kBoldFrom);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The <= lets text ending in '\n' yield a last empty line, and empty text one empty line.
  while (start <= text.size()) {
    std::size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!wrap || f.width(para, size) <= maxWidth) {
      lines.emplace_back(para);
    } else {
      std::string line;
      std::size_t i = 0;
      while (i < para.size()) {
        std::size_t sp = para.find(' ', i);
        std::string_view word = para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        // Words are added while they fit. A word wider than the box still goes on a line of its
        // own, unbroken, because an empty line takes any word.
        if (!line.empty() && f.width(candidate, size) > maxWidth) {
          lines.push_back(line);
          line = std::string(word);
        } else {
          line = candidate;
        }
        // npos + 1 wraps round to 0, so going on would start the paragraph again without end.
        if (sp == std::string_view::npos) break;
        i = sp + 1;
      }
      lines.push_back(line);
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

void UiPainter::text(const UiDrawCommand& cmd) {
  if (cmd.text.empty() || cmd.fontSize <= 0.0f || cmd.color.w <= 0.0f) return;
  const bool boldFace = cmd.fontSize >= kBoldFrom;
  const Font& f = font(boldFace);
  setBatch(boldFace ? boldTex_ : regularTex_, 1);
  const float size = cmd.fontSize;
  const glm::vec2 boxSize = cmd.rect.size();
  std::vector<std::string> lines = layoutLines(cmd.text, size, boxSize.x, cmd.wrap);
  const float lh = f.lineHeight(size);
  const float total = lh * float(lines.size());
  // Alignment counts row by row, three to a row: 5 gives column 2 and row 1, right-aligned and
  // vertically centred.
  const int col = int(cmd.align) % 3, row = int(cmd.align) / 3;
  float y = cmd.rect.min.y;
  if (row == 1) y += (boxSize.y - total) * 0.5f;
  if (row == 2) y += boxSize.y - total;
  for (const std::string& line : lines) {
    float w = f.width(line, size);
    float x = cmd.rect.min.x;
    if (col == 1) x += (boxSize.x - w) * 0.5f;
    if (col == 2) x += boxSize.x - w;
    // Only the pen is rounded, to start glyphs on whole pixels; y keeps its fraction, so rounding
    // errors do not add up over many lines.
    glm::vec2 pen{std::round(x), std::round(y + f.ascent(size) + (lh - f.lineHeight(size)))};
    // No step in the loop header: nextCodePoint moves i past the bytes it reads.
    for (std::size_t i = 0; i < line.size();) {
      Font::Quad q;
      if (f.glyph(Font::nextCodePoint(line, i), size, pen, q)) quad(q.min, q.max, q.uvMin, q.uvMax, cmd.color);
    }
    y += lh;
  }
}

void UiPainter::draw(std::span<const UiDrawCommand> commands, glm::ivec2 screen) {
  // Reset before the early return, so lastDrawCalls() gives 0 for an empty list.
  drawCalls_ = 0;
  if (commands.empty()) return;
  glViewport(0, 0, screen.x, screen.y);
  glDisable(GL_DEPTH_TEST);
  // quad() winds its corners clockwise on screen, which GL by default takes for a back face.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor of 1 so that an opaque target stays opaque: 0.5 over 1 gives
  // 0.5 + 0.5 = 1, where the colour's factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  shader_->use();
  glUniform2f(shader_->uniform("uScreen"), float(std::max(screen.x, 1)), float(std::max(screen.y, 1)));
  glUniform1i(shader_->uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  // Set directly, not through setBatch: no vertices are waiting, and the values left from the last
  // call may name a deleted texture.
  batchTexture_ = discTex_;
  batchMode_ = 1;
  for (const UiDrawCommand& cmd : commands) {
    if (cmd.kind == UiDrawCommand::Kind::Text) {
      text(cmd);
      continue;
    }
    if (cmd.color.w <= 0.0f) continue;
    const ScreenRect& r = cmd.rect;
    if (cmd.image.empty()) {
      setBatch(discTex_, 1);
      // One uv for all corners pins the lookup to the disc's solid centre at full size, so
      // coverage is 1 everywhere.
      quad(r.min, r.max, {0.5f, 0.5f}, {0.5f, 0.5f}, cmd.color);
    } else if (cmd.image == "circle") {
      setBatch(discTex_, 1);
      quad(r.min, r.max, {0.0f, 0.0f}, {1.0f, 1.0f}, cmd.color);
    } else if (cmd.image == "rounded") {
      setBatch(discTex_, 1);
      glm::vec2 s = r.size();
      roundedRect(r, std::min(12.0f, std::min(s.x, s.y) * 0.25f), cmd.color);
    } else if (auto it = textures_.find(cmd.image); it != textures_.end()) {
      setBatch(it->second.id, 2);
      quad(r.min, r.max, {0.0f, 0.0f}, {1.0f, 1.0f}, cmd.color);
    } else {
      // insert() reports true only the first time a name is seen. The name is remembered even when
      // there is no log.
      if (reported_.insert(std::string(cmd.image)).second && log_)
        log_->warning("UI image \"" + std::string(cmd.image) + "\" is not known to the renderer; drawn as a plain rectangle");
      setBatch(discTex_, 1);
      quad(r.min, r.max, {0.5f, 0.5f}, {0.5f, 0.5f}, cmd.color);
    }
  }
  // The last run has no later change of texture to close it.
  flush(batchTexture_, batchMode_);
  submit();
  glBindVertexArray(0);
  // Depth testing and culling stay off and the viewport stays as set, so later 3D drawing must set
  // its own.
  glDisable(GL_BLEND);
}

}  // namespace engine
