#pragma once
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UiDrawCommand.h"

namespace engine {

class Font;
class Log;
class ShaderProgram;

// Draws the UI's draw list (EventSystem::drawList) over the frame, in order, alpha blended,
// in one or a few draw calls. Quads fill their rectangle; image "circle" is a disc filling
// it, "rounded" a rectangle with round corners (radius: a quarter of the shorter side, at
// most 12 pixels); other image names are textures given to addTexture. An unknown image name
// is reported once to the log (naming it) and drawn as a plain rectangle. Text uses DejaVu
// Sans, and DejaVu Sans Bold from 28 pixels up.
// Needs a current GL 3.3 context for its whole life. Construction throws std::runtime_error
// naming the font file and its Debian package when a font is missing.
class UiPainter {
 public:
  explicit UiPainter(Log* log = nullptr, const std::string& regularFont = "", const std::string& boldFont = "");
  // With fonts already baked (both not null; the painter takes them), as a caller does that
  // baked them on another thread while the window opened.
  UiPainter(std::unique_ptr<Font> regular, std::unique_ptr<Font> bold, Log* log = nullptr);
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  // screen: the framebuffer size in pixels (the space the commands are in).
  void draw(std::span<const UiDrawCommand> commands, glm::ivec2 screen);
  // A named RGBA image (rows from the top, width * height * 4 bytes) for Quad commands.
  void addTexture(const std::string& name, int width, int height, const std::vector<unsigned char>& rgba);

  // Line breaking as drawn: the lines of text in a box of maxWidth pixels (wrap at spaces when
  // wrap; explicit '\n' always breaks).
  std::vector<std::string> layoutLines(std::string_view text, float size, float maxWidth, bool wrap) const;
  const Font& font(bool bold) const { return bold ? *bold_ : *regular_; }
  int lastDrawCalls() const { return drawCalls_; }
  // Where an unknown image name is reported from now on (not owned; it must outlive its use);
  // null: nowhere.
  void setLog(Log* log) { log_ = log; }

 private:
  struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 colour;
  };
  struct Texture {
    unsigned id = 0;
  };
  void quad(glm::vec2 a, glm::vec2 b, glm::vec2 uva, glm::vec2 uvb, const glm::vec4& c);
  // Closes the batch of vertices added since the last one, drawn with texture and mode.
  void flush(unsigned texture, int mode);
  // Uploads the vertices of every closed batch at once and draws the batches in order.
  void submit();
  void setBatch(unsigned texture, int mode);
  void roundedRect(const ScreenRect& r, float radius, const glm::vec4& c);
  void text(const UiDrawCommand& cmd);

  Log* log_;
  std::unique_ptr<Font> regular_, bold_;
  std::unique_ptr<ShaderProgram> shader_;
  unsigned vao_ = 0, vbo_ = 0;
  unsigned regularTex_ = 0, boldTex_ = 0, discTex_ = 0;
  std::map<std::string, Texture, std::less<>> textures_;
  std::set<std::string, std::less<>> reported_;
  std::vector<UiVertex> vertices_;
  struct Batch {
    unsigned texture;
    int mode;
    std::size_t first, count;  // vertices
  };
  std::vector<Batch> batches_;
  std::size_t batchFirst_ = 0;
  unsigned batchTexture_ = 0;
  int batchMode_ = 0;
  int drawCalls_ = 0;
};

}  // namespace engine
