#include "engine/platform/Window.h"

#include <algorithm>
#include <string>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
#if defined(SDL_VIDEO_DRIVER_X11) && defined(RINGSIDE_XLIB)
#include <X11/Xatom.h>
#endif

#include "engine/platform/PlatformError.h"

namespace engine {

namespace {

// A frame the rasteriser has not finished within this long is left to finish on its own.
constexpr GLuint64 kFrameWaitNs = 1'000'000'000;

std::string glString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "(unknown)";
}

// What a context without the core-profile request offers, to name it in the error.
std::string probeDefaultContext() {
  SDL_GL_ResetAttributes();
  SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!w) return "no OpenGL context at all (" + std::string(SDL_GetError()) + ")";
  std::string found;
  if (SDL_GLContext c = SDL_GL_CreateContext(w)) {
    found = "OpenGL " + glString(GL_VERSION) + " on " + glString(GL_RENDERER);
    SDL_GL_DeleteContext(c);
  } else {
    found = "no OpenGL context at all (" + std::string(SDL_GetError()) + ")";
  }
  SDL_DestroyWindow(w);
  return found;
}

PlatformError oldOpenGL(const std::string& found) {
  return PlatformError(PlatformError::Kind::OldOpenGL,
                       "Ringside needs OpenGL 3.3 (core profile); this system offers " + found +
                           ". Update the graphics driver (Mesa's llvmpipe offers 4.5), or run with --headless.");
}

// Whether a window manager answers for the window's display. Only X11 can run without one;
// anything SDL cannot tell about counts as managed.
bool windowManagerRuns(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(RINGSIDE_XLIB)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // A running window manager names its check window on the root window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data);
  if (data) XFree(data);
  return status == Success && count == 1;
#else
  (void)window;
  return true;
#endif
}

PlatformError noDisplay(const std::string& reason) {
  return PlatformError(PlatformError::Kind::NoDisplay,
                       "Ringside found no display to open a window on (" + reason +
                           "). Run with --headless to play without a window, or set "
                           "SDL_VIDEODRIVER=offscreen to render without a display.");
}

// SDL falls back on drivers that show nothing when no display answers; a window there would
// run unseen, so only a driver asked for by name may be one of them.
bool invisibleFallback(const char* driver) {
  if (!driver) return true;
  const std::string d = driver;
  if (d != "offscreen" && d != "dummy" && d != "evdev") return false;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (!asked) asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return !asked || std::string(asked).find(d) == std::string::npos;
}

}  // namespace

Window::Window(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw noDisplay(SDL_GetError());
  if (invisibleFallback(SDL_GetCurrentVideoDriver())) {
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw noDisplay("only SDL's \"" + driver + "\" video driver started, which shows nothing");
  }
#ifdef __EMSCRIPTEN__
  // WebGL 2 is OpenGL ES 3.0; the page checked for it before the game started.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width > 0 ? options.width : 1, options.height > 0 ? options.height : 1, flags);
  if (!window_) {
    std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw noDisplay("no window opens: " + reason);
  }
  fullscreen_ = options.fullscreen;
  // Leaving a full screen the window started in gives it the size asked for, centred.
  windowedSize_ = {options.width > 0 ? options.width : 1, options.height > 0 ? options.height : 1};
  windowedPlace_ = {int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED)};
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    std::string found = probeDefaultContext();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw oldOpenGL(found);
  }
  glVersion_ = glString(GL_VERSION);
  glRenderer_ = glString(GL_RENDERER);
#ifndef __EMSCRIPTEN__
  if (epoxy_gl_version() < 33 || epoxy_is_desktop_gl() == 0) {
    std::string found = "OpenGL " + glVersion_ + " on " + glRenderer_;
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw oldOpenGL(found);
  }
#endif
  vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!vsync_) SDL_GL_SetSwapInterval(0);
  // SDL's full screen from the start went unanswered without a window manager: cover the
  // display the way setFullscreen does.
  if (fullscreen_ && !windowManagerRuns(window_)) {
    SDL_SetWindowFullscreen(window_, 0);
    coverDisplay();
  }
}

Window::~Window() {
  if (lastFrame_) glDeleteSync(static_cast<GLsync>(lastFrame_));
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void Window::present() {
  SDL_GL_SwapWindow(window_);
  glFlush();
  // Without vsync (offscreen, or turned off) frames can be sent faster than the software
  // rasteriser draws them, and each one queued holds its binned commands: tens of megabytes at
  // 1280x720. Waiting for the frame before this one keeps one in the queue, and the next frame's
  // own work still overlaps the drawing of this one.
  if (lastFrame_) {
    auto* before = static_cast<GLsync>(lastFrame_);
    glClientWaitSync(before, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
    glDeleteSync(before);
  }
  lastFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

bool Window::coverDisplay() {
  // SDL asks the window manager for full screen; with none to ask, the window would keep its
  // size while SDL draws for the display's. Cover the display as a plain window instead.
  SDL_Rect display{};
  if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) != 0) return false;
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, display.x, display.y);
  SDL_SetWindowSize(window_, display.w, display.h);
  return true;
}

void Window::setFullscreen(bool on) {
  if (on == fullscreen_) return;
  if (on) {
    windowedSize_ = size();
    SDL_GetWindowPosition(window_, &windowedPlace_.x, &windowedPlace_.y);
  }
  const bool managed = windowManagerRuns(window_);
  // A full screen SDL made (at the start, or under a window manager) is left through SDL.
  const bool sdlFullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (managed || (!on && sdlFullscreen)) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
  }
  if (!managed && on && !coverDisplay()) return;
  fullscreen_ = on;
  if (!on) {
    // A window manager gives the old size back; without one, nothing would.
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
    SDL_SetWindowPosition(window_, windowedPlace_.x, windowedPlace_.y);
  }
}

void Window::setSize(glm::ivec2 points) {
  const glm::ivec2 size{std::max(points.x, 1), std::max(points.y, 1)};
  // In full screen (SDL's or a covered display) the size waits for full screen to end.
  if (fullscreen_)
    windowedSize_ = size;
  else
    SDL_SetWindowSize(window_, size.x, size.y);
}

void Window::setVsync(bool on) {
  vsync_ = on && SDL_GL_SetSwapInterval(1) == 0;
  if (!vsync_) SDL_GL_SetSwapInterval(0);
}

}  // namespace engine
