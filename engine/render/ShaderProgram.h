#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// The dialect the platform's context takes: GLSL ES 3.00 on the web (WebGL 2), desktop GLSL
// 3.30 elsewhere.
#ifdef __EMSCRIPTEN__
inline constexpr bool kGlslEs = true;
#else
inline constexpr bool kGlslEs = false;
#endif

// A linked GL program made from GLSL bodies written in the subset shared by desktop GLSL 3.30
// and GLSL ES 3.00: the constructor puts the version line (and, for ES, default precisions)
// in front. Needs a current GL context for its whole life. Throws std::runtime_error with the
// name, the stage and the driver's log when a stage does not compile or the program does not
// link.
//
// With a binary cache folder given (keepBinariesIn), a program whose driver and sources match
// an entry there is loaded from it without compiling, and a compiled one is stored there for
// the next run; a binary the driver refuses is compiled and stored again.
class ShaderProgram {
 public:
  // es: compile as GLSL ES 3.00 (needs an OpenGL ES 3 context) instead of desktop GLSL 3.30;
  // by default the platform's dialect.
  ShaderProgram(std::string name, std::string_view vertexBody, std::string_view fragmentBody, bool es = kGlslEs);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void use() const;
  // The uniform's location, -1 when the program has none of that name (set calls then do
  // nothing, as GL does).
  int uniform(const char* name) const;
  unsigned id() const { return program_; }

  // True when the program came from the binary cache rather than the compiler.
  bool fromBinary() const { return fromBinary_; }

  // The version line and precision preamble for the desktop (false) or ES (true) dialect.
  static std::string preamble(bool es);

  // Where programs made from now on keep their linked binaries (ProgramBinaryCache); empty,
  // the default, keeps none. Programs made already are left as they are. Nothing is kept
  // where the platform cannot hand binaries out (the web).
  static void keepBinariesIn(std::string folder);

 private:
  bool load(uint64_t key);
  void compileAndLink(const std::string& vertex, const std::string& fragment, bool retrievable);
  void store(uint64_t key) const;

  std::string name_;
  unsigned program_ = 0;
  bool fromBinary_ = false;
  mutable std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine
