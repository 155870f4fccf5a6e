/*
 * Builds a linked GL program from two GLSL bodies, either by loading a binary the driver produced
 * earlier or by compiling and linking the sources. The constructor does all of this: with the
 * cache enabled it derives a key, tries load(), and falls back to compileAndLink() followed by
 * store(). The cache is one object shared by all programs, so a folder has to be set before the
 * programs meant to use it are constructed.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/render/Gl.h"

#include <optional>
#include <stdexcept>

#include "engine/render/ProgramBinaryCache.h"

namespace engine {

namespace {

GLuint compile(const std::string& name, GLenum stage, const std::string& source) {
  GLuint s = glCreateShader(stage);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Holds at most 2047 characters and the terminator; a longer driver log is cut off.
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error("shader " + name + " (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             ") does not compile: " + log);
  }
  return s;
}

}  // namespace

std::string ShaderProgram::preamble(bool es) {
  return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
            : "#version 330 core\n";
}

namespace {

ProgramBinaryCache& binaryCache() {
  static ProgramBinaryCache cache;
  return cache;
}

std::string glText(GLenum which) {
  const auto* s = reinterpret_cast<const char*>(glGetString(which));
  // Building a std::string from a null pointer is undefined, so a null answer from GL becomes an
  // empty string.
  return s ? s : "";
}

}  // namespace

void ShaderProgram::keepBinariesIn(std::string folder) {
#ifndef __EMSCRIPTEN__
  binaryCache() = ProgramBinaryCache(std::move(folder));
#else
  (void)folder;
#endif
}

ShaderProgram::ShaderProgram(std::string name, std::string_view vertexBody, std::string_view fragmentBody, bool es)
    : name_(std::move(name)) {
  const std::string vertex = preamble(es) + std::string(vertexBody);
  const std::string fragment = preamble(es) + std::string(fragmentBody);
  const bool cached = binaryCache().enabled();
  uint64_t key = 0;
  if (cached) {
    const std::string vendor = glText(GL_VENDOR), renderer = glText(GL_RENDERER), version = glText(GL_VERSION);
    // Hashing the driver strings with the complete sources, preamble included, means a driver
    // update, a shader edit or a switch of dialect looks up a different entry.
    key = ProgramBinaryCache::keyOf({vendor, renderer, version, vertex, fragment});
    if (load(key)) return;
  }
  compileAndLink(vertex, fragment, cached);
  if (cached) store(key);
}

// WebGL hands out no binaries: keepBinariesIn leaves the cache off there, and these calls are
// left out so that nothing links against them.
bool ShaderProgram::load(uint64_t key) {
#ifdef __EMSCRIPTEN__
  (void)key;
  return false;
#else
  const std::optional<ProgramBinaryCache::Binary> binary = binaryCache().read(key);
  if (!binary) return false;
  program_ = glCreateProgram();
  glProgramBinary(program_, binary->format, binary->bytes.data(), GLsizei(binary->bytes.size()));
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  // The link status decides whether the driver took the binary. Draining stops after eight errors,
  // so a context that keeps reporting one cannot hang the loop.
  if (!ok) {
    // A driver may flag the refusal as an error too: it is answered here, not left for the
    // next call to find.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glDeleteProgram(program_);
    program_ = 0;
    return false;
  }
  fromBinary_ = true;
  return true;
#endif
}

void ShaderProgram::store(uint64_t key) const {
#ifdef __EMSCRIPTEN__
  (void)key;
#else
  GLint length = 0;
  glGetProgramiv(program_, GL_PROGRAM_BINARY_LENGTH, &length);
  // Zero means the driver has no binary to give; the program still works and is simply compiled
  // again next time.
  if (length <= 0) return;
  ProgramBinaryCache::Binary binary;
  binary.bytes.resize(std::size_t(length));
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(program_, length, &written, &format, binary.bytes.data());
  if (written <= 0) return;
  binary.bytes.resize(std::size_t(written));
  binary.format = format;
  binaryCache().write(key, binary);
#endif
}

void ShaderProgram::compileAndLink(const std::string& vertex, const std::string& fragment, bool retrievable) {
  GLuint vs = compile(name_, GL_VERTEX_SHADER, vertex);
  GLuint fs = 0;
  try {
    fs = compile(name_, GL_FRAGMENT_SHADER, fragment);
  } catch (...) {
    // The vertex shader already exists when the fragment stage throws, so it is deleted before the
    // exception travels on.
    glDeleteShader(vs);
    throw;
  }
  program_ = glCreateProgram();
#ifndef __EMSCRIPTEN__
  // The hint only influences a later link, so it has to come before glLinkProgram.
  if (retrievable) glProgramParameteri(program_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#else
  (void)retrievable;
#endif
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Shaders still attached are only flagged here; GL frees them once the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    // A constructor that throws never reaches its destructor, so the program is deleted here.
    glDeleteProgram(program_);
    throw std::runtime_error("shader " + name_ + " does not link: " + log);
  }
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(program_); }

void ShaderProgram::use() const { glUseProgram(program_); }

// Asks GL once per name and remembers the answer, -1 included. The locations stay valid because
// the program is not relinked after construction.
int ShaderProgram::uniform(const char* name) const {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  int loc = glGetUniformLocation(program_, name);
  uniforms_.emplace(name, loc);
  return loc;
}

}  // namespace engine
