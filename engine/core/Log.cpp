#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "engine/core/UserPaths.h"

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

Log::~Log() { closeFile(); }

void Log::write(LogLevel level, std::string_view line) {
  if (toStderr_ && level >= stderrLevel_) {
    std::cerr.write(line.data(), static_cast<std::streamsize>(line.size()));
    std::cerr << '\n';
  }
  if (file_ && level >= fileLevel_) writeFileLine(level, line);
  if (listeners_.empty()) return;
  // A listener may add or remove listeners; iterate a copy.
  const std::vector<ListenerEntry> snapshot = listeners_;
  for (const ListenerEntry& l : snapshot)
    if (level >= l.minLevel) l.fn(level, line);
}

void Log::writeFileLine(LogLevel level, std::string_view line) {
  const std::string_view name = logLevelName(level);
  const std::uintmax_t bytes = line.size() + name.size() + 4;  // "[", "] ", "\n"
  if (fileBytes_ + bytes > maxFileBytes_ && fileBytes_ > 0) {
    // One session that logs without end must not fill the disk; the newest lines matter most.
    std::FILE* reopened = std::freopen(filePath_.c_str(), "w", file_);
    if (!reopened) {
      file_ = nullptr;
      filePath_.clear();
      std::cerr << "ringside: the log file could not be emptied (" << std::strerror(errno)
                << "); logging to stderr only\n";
      return;
    }
    file_ = reopened;
    fileBytes_ = static_cast<std::uintmax_t>(
        std::fprintf(file_, "[info] the log passed %ju bytes and was started afresh\n", maxFileBytes_));
  }
  std::fprintf(file_, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(), static_cast<int>(line.size()),
               line.data());
  // A fight writes a debug line for every blow; one write call each cost a headless watch more
  // than some of its fighters' steps. They wait in the buffer for the next line that matters.
  if (level >= LogLevel::Info) std::fflush(file_);
  fileBytes_ += bytes;
}

bool Log::openFile(const std::string& path) {
  closeFile();
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  std::uintmax_t size = fs::file_size(p, ec);
  if (ec) size = 0;
  const bool fresh = size >= maxFileBytes_;
  file_ = std::fopen(path.c_str(), fresh ? "w" : "a");
  if (!file_) {
    std::cerr << "ringside: cannot write the log file " << path << " (" << std::strerror(errno)
              << "); logging to stderr only\n";
    return false;
  }
  filePath_ = path;
  fileBytes_ = fresh ? 0 : size;
  return true;
}

bool Log::openDefaultFile() { return openFile(userStateDir() + "/ringside.log"); }

void Log::closeFile() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  filePath_.clear();
  fileBytes_ = 0;
}

void Log::setMaxFileBytes(std::uintmax_t bytes) { maxFileBytes_ = std::max<std::uintmax_t>(bytes, 1024); }

int Log::addListener(Listener listener, LogLevel minLevel) {
  const int id = nextId_++;
  listeners_.push_back({id, minLevel, std::move(listener)});
  return id;
}

void Log::removeListener(int id) {
  std::erase_if(listeners_, [id](const ListenerEntry& l) { return l.id == id; });
}

}  // namespace engine
