#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/watch/ReplayFrame.h"
#include "game/watch/ReplayHeader.h"
#include "game/watch/StateCheck.h"

namespace game {

// A recorded run as text, one item a line, so that two recordings can be compared with diff:
//
//   ringside-replay 1                       the layout's version
//   simulation 1                            ReplayHeader::kSimulationVersion of the recorder
//   build ringside 0.1 (GCC 12.2.0, ...)    free text to the line's end, for information only
//   mode game | watch | autoplay
//   seed 42 / fight 1 / fights 1 / scene 0
//   controls keyboard | touch / blockToggle 0|1 / koSlowMotion 0|1 / watchAgain 0|1
//   bindings {...}                          engine::InputBindings as one line of JSON
//   start {...}                             optional: the run is one fight from here (FightStart)
//   int Coins 1100 / real Specifacations1 0x1.4p+4    the saved progress, one value a line
//   frames
//   f dt=0x1.111112p-6 screen=0x1.4p+10,0x1.68p+9 focus=0 +J -J ~Pad.LeftX=0x1p-1 pd-1,0x1p+4,0x1p+5 ! #9e3779b9
//   c 60 <hash in hex> scene=GamePlay time=0x1p+0 ...
//   end 3807 show=1
//
// A frame line carries its time step only when it differs from the frame before, the screen
// size and focus only when they change, then its events: +KEY down, -KEY up, ~SOURCE=V analog,
// p{d,m,u}ID,X,Y pointer down/move/up, ! release all; and last #HASH, the state's frame hash at
// the frame's end (StateCheck::frameHash, optional). Reals are C hexadecimal floats, exact to
// the bit. Names and values escape space, '%', '=', ',' and anything unprintable as %XX. A
// check line follows the frame it was taken at; the end line gives the frame count and the
// frame a viewer starts watching at (the ones before run unseen).
struct ReplayFile {
  static constexpr int kLayoutVersion = 1;

  ReplayHeader header;
  std::vector<ReplayFrame> frames;  // frame n (1-based, the world's frame count) is frames[n - 1]
  std::vector<StateCheck> checks;   // in frame order, each at a frame in 1..frames.size()
  uint64_t showFrom = 1;            // 1..frames.size() (1 for a file of no frames)

  // The lines up to and including "frames".
  static std::string headerText(const ReplayHeader& header);
  // One frame line; previousSeconds is the step of the frame before (NaN before the first).
  static std::string frameLine(const ReplayFrame& frame, float previousSeconds);
  static std::string checkLine(const StateCheck& check);
  static std::string endLine(uint64_t frames, uint64_t showFrom);
  // The whole file.
  std::string text() const;

  // Reads the text of a file called fileName. Throws ReplayError naming the file, the line and
  // the reason: another layout or simulation version, a line cut short or not understood, a
  // header value missing or out of range, checks out of order, no end line (the file was cut
  // short) or one that does not match the frames.
  static ReplayFile parse(std::string_view text, std::string_view fileName);
  // Reads and parses the file at path; throws ReplayError when it cannot be read or parsed.
  static ReplayFile load(const std::string& path);
};

}  // namespace game
