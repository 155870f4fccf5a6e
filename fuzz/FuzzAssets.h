#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimLibrary.h"
#include "engine/core/Messages.h"

namespace fuzz {

// The game's own animation data (assets/anim, assets/fighter, assets/spectator), loaded at
// the first call and kept for the process: the skeleton, clips and message tables that a
// fuzzed clip or controller is read against. A fault in that data aborts with its message.
const engine::AnimLibrary& gameAnimations();
// The tables the game checks fighter and spectator clip events against.
const std::vector<const engine::MessageTable*>& gameMessageTables();
// The bytes as a JSON document, the way the library reads a file's text: AssetError when they
// are not JSON.
nlohmann::json parseDocument(const uint8_t* data, size_t size, const std::string& file);

}  // namespace fuzz
