// Every shader of the renderer compiles and links both as desktop GLSL 3.30 and as GLSL ES
// 3.00 (what a WebGL2 build would take), each on a context of its kind from the same driver.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"

namespace {

// Builds every listed shader pair in a hidden window's GL context, once as desktop GLSL and once
// as GLSL ES. shaders() gathers the pairs as named source strings, and the parameterised test
// creates the context its flag asks for, then constructs a ShaderProgram from each pair. Nothing
// is drawn: a constructor that does not throw and a nonzero program id are the whole check.
struct Pair {
  std::string name;
  std::string vertex;
  std::string fragment;
};

std::vector<Pair> shaders() {
  namespace s = engine::shaders;
  std::vector<Pair> all = {{"ui", s::kUiVertex, s::kUiFragment},
                           {"upscale", s::kUpscaleVertex, s::kUpscaleFragment}};
  // Each pass adds one depth pair and one pair per lit mode, so the list holds 2 + 2 x (1 +
  // kLitModes) pairs. Only the vertex sources depend on moving; the fragment sources repeat.
  for (bool moving : {false, true}) {
    const std::string motion = moving ? " moving" : " still";
    all.push_back({"shadow depth" + motion, s::depthVertex(moving), s::kDepthFragment});
    for (int m = 0; m < s::kLitModes; ++m)
      all.push_back({"lit mode " + std::to_string(m) + motion, s::litVertex(s::LitMode(m), moving),
                     s::litFragment(s::LitMode(m))});
  }
  return all;
}

// The parameter is true for GLSL ES and false for desktop GLSL.
class ShaderDialectTest : public ::testing::TestWithParam<bool> {};

TEST_P(ShaderDialectTest, EveryShaderCompilesAndLinks) {
  const bool es = GetParam();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_GL_ResetAttributes();
  // SDL reads these attributes when it creates the window and context, so they have to be set
  // first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_Window* w = SDL_CreateWindow("dialect", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  SDL_GLContext c = SDL_GL_CreateContext(w);
  ASSERT_NE(c, nullptr) << SDL_GetError();
  // epoxy asks the current context, so this must follow its creation. It stops the test if the
  // driver gave the other kind, where the results would be filed under the wrong dialect.
  ASSERT_EQ(epoxy_is_desktop_gl() == 0, es) << glGetString(GL_VERSION);
  for (const Pair& p : shaders()) {
    // Catching inside the loop records a failure and moves on, so one broken shader does not hide
    // the others. Each program is also destroyed within its own round, while the context still
    // exists.
    try {
      engine::ShaderProgram program(p.name, p.vertex, p.fragment, es);
      EXPECT_NE(program.id(), 0u);
    } catch (const std::exception& e) {
      ADD_FAILURE() << (es ? "GLSL ES 3.00: " : "GLSL 3.30: ") << e.what();
    }
  }
  SDL_GL_DeleteContext(c);
  SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The lambda names the two runs; without it they would be told apart only by index.
INSTANTIATE_TEST_SUITE_P(Dialects, ShaderDialectTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Es300" : "Desktop330"; });

}  // namespace
