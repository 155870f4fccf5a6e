// Replay files from any bytes: a replay or a game::ReplayError, nothing else; and what is read
// writes out as text that reads back to the same text, so the writer and the reader agree.
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/FuzzTarget.h"
#include "game/watch/ReplayError.h"
#include "game/watch/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  game::ReplayFile file;
  try {
    file = game::ReplayFile::parse(text, "fuzz.replay");
  } catch (const game::ReplayError&) {
    return 0;
  }
  const std::string written = file.text();
  try {
    if (game::ReplayFile::parse(written, "written.replay").text() != written) std::abort();
  } catch (const game::ReplayError&) {
    std::abort();  // the writer wrote what its reader refuses
  }
  return 0;
}
