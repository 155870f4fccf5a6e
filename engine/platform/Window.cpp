#include "engine/platform/Window.h"

#include <string>

#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include "engine/platform/PlatformError.h"

namespace engine {

namespace {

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
}

Window::~Window() {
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

void Window::present() { SDL_GL_SwapWindow(window_); }

void Window::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

}  // namespace engine
