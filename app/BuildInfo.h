#pragma once
#include <string>

// What --version prints, one line without a newline:
// "ringside <version> (<compiler> <compiler version>, <build type>[, git <describe>])", e.g.
// "ringside 0.1 (GCC 12.2.0, Release, git 94a2c49-dirty)". The git part is there when the
// program was built from a git checkout.
std::string versionLine();
