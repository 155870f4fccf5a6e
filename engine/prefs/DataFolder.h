#pragma once
#include <optional>
#include <string>

namespace engine {

// Why folder cannot hold the saved progress, or nothing when it can: it is created when
// missing (with its parents), and must then be a folder this process can create and remove a
// file in. The reason names the folder ("/tmp/x is a file, not a folder"). A probe file, when
// made, is removed again; nothing else in the folder is touched.
std::optional<std::string> whyUnusableDataFolder(const std::string& folder);

}  // namespace engine
