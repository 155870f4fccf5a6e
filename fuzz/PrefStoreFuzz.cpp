// A preference file from any bytes: the store opens it (or sets it aside, reported), and what
// it holds then survives a save and a fresh open unchanged.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/PrefStore.h"
#include "fuzz/FuzzTarget.h"

namespace fs = std::filesystem;

namespace {

// One scratch folder for the process, emptied before every input.
const fs::path& scratch() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("ringside-fuzz-prefs-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "prefs: %s\n", why.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = scratch();
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  {
    std::ofstream out(dir / "prefs.json", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  int reports = 0;
  engine::PrefStore store(dir.string(), [&](const std::string&) { ++reports; });
  if (reports > 1) fail("one bad file was reported " + std::to_string(reports) + " times");
  store.setInt("fuzz.written", 7);
  if (!store.save()) fail("a save to a writable folder failed");

  int again = 0;
  engine::PrefStore reopened(dir.string(), [&](const std::string&) { ++again; });
  if (again != 0) fail("the file the store wrote does not read back");
  if (reopened.getInt("fuzz.written") != 7) fail("a value written does not read back");
  return 0;
}
