// Linked programs kept as the driver's binaries: the entry file's checks, and programs loaded
// from it drawing as compiled ones do, with a binary the driver refuses compiled again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/ProgramBinaryCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"
#include "tests/engine/core/FileBytes.h"

namespace {

namespace fs = std::filesystem;
using engine::ProgramBinaryCache;
using enginetest::bytesOf;
using enginetest::put;

// Checks the cache of linked program binaries at two levels. The first test works on
// ProgramBinaryCache alone, with plain bytes and no GL context; the fixture's tests go through
// ShaderProgram, which loads from or fills the folder given to keepBinariesIn. Both levels take
// their folder from scratch(), which joins the process id and the running test's name: tests stay
// apart, while repeated calls in one test give the same path. It has to be called while a test is
// running, because it reads the current test's info.
fs::path scratch() {
  return fs::temp_directory_path() /
         ("ringside_programs_" + std::to_string(::getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
}

TEST(ProgramBinaryCacheTest, AnEntryReadsBackUnderItsKeyAndADamagedOneAsNone) {
  const fs::path dir = scratch();
  fs::remove_all(dir);
  const ProgramBinaryCache cache(dir.string());
  const uint64_t key = ProgramBinaryCache::keyOf({"driver", "vertex source", "fragment source"});
  // Both lists join to the same characters; only the boundary moved by one letter. The key must
  // therefore depend on where each part ends, not just on the joined text.
  EXPECT_NE(key, ProgramBinaryCache::keyOf({"driver", "vertex sourcef", "ragment source"})) << "split elsewhere";
  EXPECT_NE(key, ProgramBinaryCache::keyOf({"another driver", "vertex source", "fragment source"}));
  const ProgramBinaryCache::Binary binary{0x8741, {'a', 'b', 'c', 'd', 'e', 'f', 'g'}};
  EXPECT_FALSE(cache.read(key)) << "nothing written yet, and the folder does not exist";
  ASSERT_TRUE(cache.write(key, binary));
  EXPECT_EQ(cache.read(key), binary);
  EXPECT_FALSE(cache.read(key + 1));

  // One way to spoil an entry: damage edits the bytes of the whole file in place, and what names
  // the case in a failure.
  struct Case {
    const char* what;
    std::function<void(std::vector<char>&)> damage;
  };
  const Case cases[] = {
      {"empty", [](std::vector<char>& b) { b.clear(); }},
      {"header cut short", [](std::vector<char>& b) { b.resize(20); }},
      {"last byte cut", [](std::vector<char>& b) { b.pop_back(); }},
      {"a byte more", [](std::vector<char>& b) { b.push_back('x'); }},
      {"a byte's bit flipped", [](std::vector<char>& b) { b[b.size() - 3] ^= 0x01; }},
      {"magic", [](std::vector<char>& b) { b[0] = 'X'; }},
      {"key", [](std::vector<char>& b) { b[8] ^= 0x01; }},
  };
  // Each round starts from a good entry, because the round before ended by writing it again. That
  // rewrite also shows that a damaged file does not block a later write under the same key.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<char> bytes = bytesOf(cache.pathOf(key));
    c.damage(bytes);
    put(cache.pathOf(key), bytes);
    EXPECT_FALSE(cache.read(key));
    ASSERT_TRUE(cache.write(key, binary)) << "writing again mends it";
    EXPECT_EQ(cache.read(key), binary);
  }
  EXPECT_FALSE(ProgramBinaryCache().write(key, binary)) << "a cache with no folder keeps nothing";
  EXPECT_FALSE(cache.write(key, {})) << "nor an empty binary";
  fs::remove_all(dir);
}

// A hidden window with a GL 3.3 core context, and programs keeping their binaries in a
// scratch folder while it lasts.
class ProgramFromBinary : public testing::Test {
 protected:
  // The GL attributes must be set before the window is created, and the context must exist before
  // any ShaderProgram is built. A failed ASSERT here skips the test body, but TearDown still runs,
  // perhaps with a null window or context.
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    window = SDL_CreateWindow("binaries", 0, 0, kSize, kSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    dir = scratch();
    fs::remove_all(dir);
    engine::ShaderProgram::keepBinariesIn(dir.string());
  }
  // The binaries folder is a static setting that outlives the fixture, so it is changed before the
  // folder is deleted. The context goes before its window, and both are checked for null because
  // SetUp may have stopped early.
  void TearDown() override {
    engine::ShaderProgram::keepBinariesIn("");
    fs::remove_all(dir);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // A missing folder counts as no entries, since directory_iterator would throw on it. The order
  // of the paths is unspecified, so the tests assert that there is exactly one before relying on
  // entries()[0].
  std::vector<fs::path> entries() const {
    std::vector<fs::path> out;
    if (fs::exists(dir))
      for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
    return out;
  }

  // The UI program's flat colour over a triangle that covers the left half, read back.
  std::vector<unsigned char> draw(const engine::ShaderProgram& program) {
    // Three vertices of eight floats each, with first pairs (0,0), (32,0) and (0,64). The last
    // four floats differ from corner to corner, so the picture also depends on how the program
    // interpolates them.
    const float v[] = {0, 0, 0, 0, 1, 0, 0.5f, 1, 32, 0, 0, 0, 0.25f, 0, 0.75f, 1, 0, 64, 0, 0, 1, 1, 0, 1};
    GLuint vao = 0, vbo = 0;
    // A core profile has no default vertex array to draw with, so one must be bound before the
    // attribute pointers are set.
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STATIC_DRAW);
    // Eight floats make 32 bytes a vertex; the three attributes start at bytes 0, 8 and 16.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glViewport(0, 0, kSize, kSize);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // glUniform calls act on the program in use, so this has to come before them.
    program.use();
    glUniform2f(program.uniform("uScreen"), float(kSize), float(kSize));
    glUniform1i(program.uniform("uMode"), 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // 64 x 64 x 4 = 16384 bytes. A row is 256 bytes, a multiple of GL's default pack alignment of
    // 4, so glReadPixels adds no padding.
    std::vector<unsigned char> pixels(std::size_t(kSize) * kSize * 4);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    return pixels;
  }

  static constexpr int kSize = 64;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  fs::path dir;
};

TEST_F(ProgramFromBinary, ALoadedProgramDrawsAsTheCompiledOneDid) {
  std::vector<unsigned char> compiled;
  {
    // The folder was emptied in SetUp, so this program has to be compiled. It is destroyed at the
    // end of the block, and only the kept file links it to the second one.
    engine::ShaderProgram first("ui", engine::shaders::kUiVertex, engine::shaders::kUiFragment);
    EXPECT_FALSE(first.fromBinary());
    compiled = draw(first);
  }
  ASSERT_EQ(entries().size(), 1u) << "the compiled program's binary is kept";
  engine::ShaderProgram second("ui", engine::shaders::kUiVertex, engine::shaders::kUiFragment);
  EXPECT_TRUE(second.fromBinary());
  const std::vector<unsigned char> loaded = draw(second);
  EXPECT_EQ(loaded, compiled);
  EXPECT_NE(std::count(loaded.begin(), loaded.end(), 255), 0) << "the triangle drew";
}

TEST_F(ProgramFromBinary, ABinaryTheDriverRefusesIsCompiledAndKeptAgain) {
  { engine::ShaderProgram("ui", engine::shaders::kUiVertex, engine::shaders::kUiFragment); }
  ASSERT_EQ(entries().size(), 1u);
  // The entry's file name without its extension is the key in hexadecimal, which lets the test
  // address the same entry without knowing how ShaderProgram builds the key.
  const uint64_t key = std::stoull(entries()[0].stem().string(), nullptr, 16);
  const ProgramBinaryCache cache(dir.string());
  const ProgramBinaryCache::Binary kept = *cache.read(key);
  // Whole and checked, but nothing the driver made.
  ASSERT_TRUE(cache.write(key, {kept.format, std::vector<char>(kept.bytes.size(), '\x5a')}));
  // The same name and sources lead to the planted entry. It passes the cache's own checks, so the
  // refusal has to come from the driver, and the constructor must then fall back to compiling.
  engine::ShaderProgram refused("ui", engine::shaders::kUiVertex, engine::shaders::kUiFragment);
  EXPECT_FALSE(refused.fromBinary());
  EXPECT_NE(draw(refused), std::vector<unsigned char>(std::size_t(kSize) * kSize * 4, 0));
  engine::ShaderProgram again("ui", engine::shaders::kUiVertex, engine::shaders::kUiFragment);
  EXPECT_TRUE(again.fromBinary()) << "the refused entry was written anew";
}

}  // namespace
