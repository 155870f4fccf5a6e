#pragma once
// A file's whole contents as bytes, for tests that damage a file and put it back.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace enginetest {

// The file's bytes; none when it cannot be read.
inline std::vector<char> bytesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the file's contents with bytes (making the file if need be).
inline void put(const std::filesystem::path& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace enginetest
