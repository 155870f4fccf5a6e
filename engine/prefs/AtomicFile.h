#pragma once
#include <functional>
#include <optional>
#include <string>

namespace engine {

// The file handling every saved file of the game shares, so that none of them can be left
// half written or lost without a word.

// Writes text to path so that a crash leaves the old file or the new one, never a broken one:
// path + ".tmp" is written and flushed, renamed over path, and the folder is synced. folder
// (path's folder) is created when missing. Returns why it failed, or nothing when it worked;
// a failed write leaves no temporary file behind.
std::optional<std::string> writeFileAtomically(const std::string& folder, const std::string& path,
                                               const std::string& text);

// Moves a file that cannot be read to "<path>.corrupt-<n>", with n the first number from 1 not
// taken, so the player (or we) can still look at it. Returns the new path, or nothing with
// error set when it could not be moved (the file then stays where it was).
std::optional<std::string> keepAside(const std::string& path, std::string& error);

// Removes path + ".tmp", left by a save that was cut short before its rename (it holds
// nothing the file lacks). note, when given, hears that it was removed or why it could not be.
void removeLeftoverTemp(const std::string& path, const std::function<void(const std::string&)>& note);

}  // namespace engine
