/*
 * Shares one lazily loaded copy of the game's data between fuzz inputs, so only the first call
 * pays for the loading. gameAnimations builds its library from gameMessageTables.
 */
#include "fuzz/FuzzAssets.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "engine/core/AssetPaths.h"
#include "game/content/FighterContent.h"

namespace fuzz {

const std::vector<const engine::MessageTable*>& gameMessageTables() {
  static const std::vector<const engine::MessageTable*> tables = game::FighterContent::fighterMessageTables();
  return tables;
}

const engine::AnimLibrary& gameAnimations() {
  static const std::unique_ptr<engine::AnimLibrary> library = [] {
    auto lib = std::make_unique<engine::AnimLibrary>(gameMessageTables());
    // An exception leaving the initializer would leave the static unset, and the next call would
    // load everything again; aborting stops the process at once.
    try {
      const std::string assets = engine::assetsDir();
      for (const char* folder : {"/anim", "/fighter", "/spectator"}) lib->loadFolder(assets + folder);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "the game's animation data does not load (set RINGSIDE_ASSETS): %s\n", e.what());
      std::abort();
    }
    return lib;
  }();
  return *library;
}

nlohmann::json parseDocument(const uint8_t* data, size_t size, const std::string& file) {
  // The explicit size matters, as the input bytes need not end in a null.
  return engine::AnimLibrary::parseDocument(std::string_view(reinterpret_cast<const char*>(data), size), file);
}

}  // namespace fuzz
