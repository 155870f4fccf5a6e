// Mesa's software driver keeps a few allocations until the process ends and is unloaded
// before the leak check runs, which leaves reports without a module name that no suppression
// can match. Keeping the driver's libraries mapped lets the report name them, and these
// suppressions then drop what belongs to the driver; leaks of our own code still fail.
#include <dlfcn.h>

#include <initializer_list>

namespace {
struct PinDriver {
  PinDriver() {
    for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                            "libLLVM-15.so.1", "libgbm.so.1", "libglapi.so.0"})
      dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  }
} pinDriver;
}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:swrast_dri.so\nleak:libLLVM\nleak:libgbm.so\n"
         "leak:libglapi.so\nleak:libX11.so\nleak:libdbus\n";
}
