// Debian's stb package ships its implementations as a native library; the web build compiles
// the ones the renderer uses. The rectangle packer comes first, so the font packer uses it.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
