#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

class Options;

// Headless watch mode: loads the fighter content from assetsDir, then runs options.fights
// computer-vs-computer fights through the whole fight scene, each a fresh world, printing one
// JSON line per fight on out as it ends. With options.dataDir the fights play on the progress
// saved there (and a computer win raises it, as any win does); without it each fight starts
// from a fresh install's progress and nothing is saved. The seed used (options.seed, else clockSeed) is written to err first. Returns the exit
// status: 0, or 1 when the content cannot be loaded (err then names the file, the place and
// the reason).
int runWatch(const Options& options, const std::string& assetsDir, uint64_t clockSeed, std::ostream& out, std::ostream& err);
