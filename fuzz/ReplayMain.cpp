// Replays corpora through a fuzz target without libFuzzer, so that any compiler's build (and
// its sanitizers) can hold the loaders to every input ever kept.
//
//   <target>_replay PATH...   each PATH a file, or a folder whose files are run in name order
//
// Prints one line per path with the number of inputs run; exits 1 when a path cannot be read.
// A fault in the loader ends the run the way it would end the game (abort, sanitizer report).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"

namespace fs = std::filesystem;

namespace {

bool runFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A copy of exactly the input's size, so the address sanitizer sees any read past its end.
  std::vector<uint8_t> exact(bytes.begin(), bytes.end());
  LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    std::vector<fs::path> files;
    if (fs::is_directory(argv[i], ec)) {
      for (const fs::directory_entry& e : fs::directory_iterator(argv[i], ec))
        if (e.is_regular_file()) files.push_back(e.path());
      std::sort(files.begin(), files.end());
    } else {
      files.emplace_back(argv[i]);
    }
    std::size_t run = 0;
    for (const fs::path& f : files) {
      if (!runFile(f)) {
        std::fprintf(stderr, "%s: cannot be read\n", f.c_str());
        status = 1;
        continue;
      }
      ++run;
    }
    if (ec || files.empty()) {
      std::fprintf(stderr, "%s: no inputs%s%s\n", argv[i], ec ? ": " : "", ec ? ec.message().c_str() : "");
      status = 1;
    }
    std::printf("%s: %zu inputs replayed\n", argv[i], run);
  }
  return status;
}
