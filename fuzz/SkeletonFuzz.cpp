// A skeleton document from any bytes: a skeleton whose bones come parents first, or an
// AssetError.
#include <cstdio>
#include <cstdlib>

#include "engine/anim/AssetError.h"
#include "engine/anim/JsonCursor.h"
#include "engine/anim/Skeleton.h"
#include "fuzz/FuzzAssets.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = "fuzz.skeleton.json";
  try {
    const nlohmann::json doc = fuzz::parseDocument(data, size, file);
    engine::Skeleton s = engine::Skeleton::parse("fuzz", engine::JsonCursor(doc, file));
    // The pose jobs index by these without checking: the loader must have.
    for (std::size_t i = 0; i < s.boneCount(); ++i) {
      const int parent = s.parents()[i];
      if (i == 0 ? parent != -1 : (parent < 0 || static_cast<std::size_t>(parent) >= i)) {
        std::fprintf(stderr, "bone %zu has parent %d\n", i, parent);
        std::abort();
      }
    }
  } catch (const engine::AssetError&) {
  }
  return 0;
}
