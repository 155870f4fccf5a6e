# The web build (emscripten): the libraries the native build finds through pkg-config and
# CMake packages are made here as imported targets instead.
#   - SDL2 and zlib: built for the web by scripts/setup-web.sh into RINGSIDE_WEB_CACHE;
#   - GLM, nlohmann-json and stb: header-only, taken from Debian's packages through a folder of
#     links, so that no other native header can leak into the wasm build;
#   - OpenGL: emscripten's WebGL 2 (GLES3 headers), so the epoxy target is empty.
# The same folder setup-web.sh picks: $RINGSIDE_WEB_CACHE, else $XDG_CACHE_HOME/ringside-web, else
# ~/.cache/ringside-web.
if(DEFINED ENV{RINGSIDE_WEB_CACHE})
  set(ringside_cache_default "$ENV{RINGSIDE_WEB_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(ringside_cache_default "$ENV{XDG_CACHE_HOME}/ringside-web")
else()
  set(ringside_cache_default "$ENV{HOME}/.cache/ringside-web")
endif()
set(RINGSIDE_WEB_CACHE "${ringside_cache_default}" CACHE PATH "Where setup-web.sh put SDL2 and zlib for the web")
file(GLOB ringside_sdl_dirs "${RINGSIDE_WEB_CACHE}/sdl2-*")
list(SORT ringside_sdl_dirs)
list(POP_BACK ringside_sdl_dirs ringside_sdl)
if(NOT ringside_sdl OR NOT EXISTS "${ringside_sdl}/lib/libSDL2.a" OR NOT EXISTS "${RINGSIDE_WEB_CACHE}/zlib/lib/libz.a")
  message(FATAL_ERROR "SDL2 and zlib for the web are not in ${RINGSIDE_WEB_CACHE}: run bash scripts/setup-web.sh first")
endif()

set(ringside_web_include ${PROJECT_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${ringside_web_include})
foreach(dir glm nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run bash scripts/setup.sh")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${ringside_web_include}/${dir} SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${ringside_web_include})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${ringside_web_include})
add_library(ringside_web_stb STATIC ${PROJECT_SOURCE_DIR}/cmake/web-compat/stb.c)
target_include_directories(ringside_web_stb SYSTEM PUBLIC ${ringside_web_include}/stb)
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_link_libraries(PkgConfig::STB INTERFACE ringside_web_stb)
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_link_options(PkgConfig::EPOXY INTERFACE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
add_library(PkgConfig::SDL2 STATIC IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES IMPORTED_LOCATION ${ringside_sdl}/lib/libSDL2.a)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE ${ringside_sdl}/include)
add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION ${RINGSIDE_WEB_CACHE}/zlib/lib/libz.a)
target_include_directories(ZLIB::ZLIB SYSTEM INTERFACE ${RINGSIDE_WEB_CACHE}/zlib/include)

# Debian's emscripten 3.1.6 has clang 14 and libc++ 13: a few C++20 pieces the project uses
# come from a folder of small headers that stand in for them (cmake/web-compat/), with the few C
# library calls emscripten declares but lacks (missing.c).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web-compat)
add_library(ringside_web_missing STATIC ${PROJECT_SOURCE_DIR}/cmake/web-compat/missing.c)
link_libraries(ringside_web_missing)

# Emscripten's linker runs its JavaScript optimiser under node with Debian's acorn, which lives
# in /usr/share/nodejs: a node that is not Debian's own does not look there by itself.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
