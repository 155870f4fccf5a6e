#pragma once
#include <string>
#include <string_view>

namespace engine {

// Replaces the file at path with text so that a crash leaves the old file or the new one,
// never a mix: writes "<path>.tmp", flushes it to the disk, renames it over path and syncs the
// folder. The folder is made when missing. Returns false, with the system's reason in *error
// (when given), when any step fails; the temporary file is then removed.
bool writeFileAtomically(const std::string& path, std::string_view text, std::string* error = nullptr);

}  // namespace engine
