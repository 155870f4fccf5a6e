#pragma once
// The GL entry points the renderer calls: libepoxy on the desktop (OpenGL 3.3 core), the
// OpenGL ES 3.0 headers on the web (WebGL 2). Code that includes this stays inside what both
// offer.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

