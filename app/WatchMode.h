#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

class Options;

// Headless watch mode: loads the fighter content from assetsDir, then runs options.fights
// computer-vs-computer fights, each a fresh pair, printing one JSON line per fight on out as it
// ends. The seed used (options.seed, else clockSeed) is written to err first. Returns the exit
// status: 0, or 1 when the content cannot be loaded (err then names the file, the place and
// the reason).
int runWatch(const Options& options, const std::string& assetsDir, uint64_t clockSeed, std::ostream& out, std::ostream& err);
