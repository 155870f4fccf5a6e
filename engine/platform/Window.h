#pragma once
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "Ringside";
  int width = 1280;   // window size in screen points, 1 or more
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;  // desktop full screen: the display mode is never changed
  bool vsync = true;        // falls back to no sync where the driver refuses
};

// An SDL window with an OpenGL 3.3 core context made current on the calling thread (GL entry
// points through libepoxy). One per process; it must be created, used and destroyed on one
// thread.
//
// Construction throws PlatformError:
//   Kind::NoDisplay  when SDL has no video device, or only one that shows nothing (offscreen,
//                    dummy) that SDL_VIDEODRIVER did not ask for (the message suggests
//                    --headless),
//   Kind::OldOpenGL  when the driver offers less than OpenGL 3.3 core (it names the version
//                    and renderer found),
//   Kind::Other      for any other failure, with SDL's reason.
// Under SDL_VIDEODRIVER=offscreen the window exists without a display (EGL on Mesa).
class Window {
 public:
  explicit Window(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The size the GL framebuffer has, in pixels (larger than size() on high-DPI screens).
  glm::ivec2 drawableSize() const;
  // The window's size in screen points (what SDL reports mouse positions in).
  glm::ivec2 size() const;
  // Shows the frame just drawn. Returns once the frame before it has been drawn to the end, so
  // that no more than one frame waits in the driver while the next is made.
  void present();

  // Desktop full screen on or off; the display mode stays as it is. On an X server with no
  // window manager, where SDL's request would go unanswered, the window itself is made to
  // cover the display without borders. Leaving puts the window back at the size and place it
  // had before, also where no window manager would, so the drawable follows the window both
  // ways.
  void setFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  void toggleFullscreen() { setFullscreen(!fullscreen_); }
  // The window's size in screen points (1 or more each way); kept for when full screen ends.
  void setSize(glm::ivec2 points);
  // Waits for the display's refresh at each present, or not; falls back to no sync where the
  // driver refuses (vsync() tells).
  void setVsync(bool on);

  // "3.3 (Core Profile) Mesa ..." and "llvmpipe ..." as the driver says.
  const std::string& glVersion() const { return glVersion_; }
  const std::string& glRenderer() const { return glRenderer_; }
  bool vsync() const { return vsync_; }

  SDL_Window* sdlWindow() const { return window_; }

 private:
  // Without a window manager: the window made borderless over its display; false when SDL
  // cannot name the display.
  bool coverDisplay();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  void* lastFrame_ = nullptr;  // GLsync: the fence after the frame presented last
  bool fullscreen_ = false;
  glm::ivec2 windowedSize_{1, 1};  // what leaving full screen gives back
  glm::ivec2 windowedPlace_{0, 0};
  bool vsync_ = false;
  std::string glVersion_;
  std::string glRenderer_;
};

}  // namespace engine
