#include "engine/core/Log.h"

#include <filesystem>
#include <iostream>

namespace engine {

std::string_view logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

Log::Log() = default;

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::write(LogLevel level, std::string_view line) {
  if (level < minLevel_) return;
  if (toStderr_) {
    std::cerr.write(line.data(), static_cast<std::streamsize>(line.size()));
    std::cerr << '\n';
  }
  if (file_) {
    std::fprintf(file_, "[%s] %.*s\n", logLevelName(level).data(), static_cast<int>(line.size()), line.data());
    std::fflush(file_);
  }
  // A listener may remove itself; iterate a copy.
  auto snapshot = listeners_;
  for (auto& [id, fn] : snapshot) fn(level, line);
}

bool Log::openFile(const std::string& path) {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  file_ = std::fopen(path.c_str(), "a");
  if (!file_) {
    std::cerr << "ringside: cannot write the log file " << path << "; logging to stderr only\n";
    filePath_.clear();
    return false;
  }
  filePath_ = path;
  return true;
}

int Log::addListener(Listener listener) {
  int id = nextId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Log::removeListener(int id) {
  std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

}  // namespace engine
