#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

std::string_view logLevelName(LogLevel level);

// The game's log. Each line goes to three kinds of sink, each with its own minimum level: stderr
// (default Warning and up), the log file when one is open (default every line) and each
// listener (the level given when it was added). Lines are written as given: the game's own
// lines (a bare number, a warning text) come out exactly as the game wrote them, with no
// prefix, on stderr and to listeners; the file puts the level in brackets before each line
// ("[warning] Stick GameObject Does not have Event Trigger Attached to it"). Info lines and
// above reach the file at once; debug lines wait in its buffer until a line of a higher level,
// a full buffer or closeFile, so a crash may lose the debug lines written since the last one.
class Log {
 public:
  using Listener = std::function<void(LogLevel, std::string_view)>;

  Log();
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void debug(std::string_view line) { write(LogLevel::Debug, line); }
  void info(std::string_view line) { write(LogLevel::Info, line); }
  void warning(std::string_view line) { write(LogLevel::Warning, line); }
  void error(std::string_view line) { write(LogLevel::Error, line); }
  void write(LogLevel level, std::string_view line);

  // Lines below this level stay off stderr (default Warning).
  void setStderrLevel(LogLevel level) { stderrLevel_ = level; }
  // Whether lines go to stderr at all (default true).
  void setStderr(bool on) { toStderr_ = on; }
  // Lines below this level stay out of the file (default Debug: the file is where a problem is
  // looked into, and its size is capped).
  void setFileLevel(LogLevel level) { fileLevel_ = level; }
  // Appends to this file from now on, creating its folder; a file already past the size limit
  // is started afresh. Returns false (and says why on stderr) when it cannot be opened, in
  // which case the log goes on without a file.
  bool openFile(const std::string& path);
  // openFile(userStateDir() + "/ringside.log").
  bool openDefaultFile();
  void closeFile();
  // The open file's path; "" when there is none.
  const std::string& filePath() const { return filePath_; }
  // Bytes the file may reach (default kDefaultMaxFileBytes); once a line takes it past this,
  // the file is emptied and goes on with a line saying so. At least 1024.
  void setMaxFileBytes(std::uintmax_t bytes);
  static constexpr std::uintmax_t kDefaultMaxFileBytes = 4u << 20;

  // Calls listener with every line at minLevel or above (default: every line). Returns an id
  // for removeListener. Listeners are called in the order they were added; one may add or
  // remove listeners while it runs, which takes effect from the next line.
  int addListener(Listener listener, LogLevel minLevel = LogLevel::Debug);
  void removeListener(int id);

 private:
  struct ListenerEntry {
    int id;
    LogLevel minLevel;
    Listener fn;
  };
  LogLevel stderrLevel_ = LogLevel::Warning;
  LogLevel fileLevel_ = LogLevel::Debug;
  bool toStderr_ = true;
  void writeFileLine(LogLevel level, std::string_view line);

  std::FILE* file_ = nullptr;
  std::string filePath_;
  std::uintmax_t maxFileBytes_ = kDefaultMaxFileBytes;
  std::uintmax_t fileBytes_ = 0;
  int nextId_ = 1;
  std::vector<ListenerEntry> listeners_;
};

}  // namespace engine
