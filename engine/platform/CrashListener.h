#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/FixedText.h"
#include "engine/platform/ModuleMap.h"

namespace engine {

class CrashWatch;
class Log;
class World;

// Records what goes wrong in the game, on this machine only, in folder() (default
// userStateDir(): $XDG_STATE_HOME/ringside, else ~/.local/state/ringside):
//   crash-<run>.txt     one per crash (a fatal signal or an uncaught exception): what happened,
//                       the scene, the seed, the frame, the build, the time, and the stack
//   nonfatal-<run>.txt  every error line of the followed world's log in this run, each with
//                       the stack that wrote it; at most kMaxNonFatalBytes
// <run> is this run's start (seconds since 1970, twelve digits) and its process id. Stacks are
// written as library+offset lines (ModuleMap), never with the folders the files sit in. No
// host, user or device name is recorded and nothing is sent anywhere. The first start in a
// folder removes all but the newest kKeepFiles files of each kind. A folder that cannot be
// written costs one warning in the log and the game goes on unrecorded.
//
// Signal handlers are process-wide, so there is one listener per process: instance(). All
// calls come from the frame thread.
class CrashListener {
 public:
  static constexpr int kKeepFiles = 5;
  static constexpr std::size_t kMaxNonFatalBytes = 256 * 1024;
  static constexpr std::size_t kMaxCrashBytes = 64 * 1024;
  static constexpr int kMaxFrames = 64;

  static CrashListener& instance();
  CrashListener(const CrashListener&) = delete;
  CrashListener& operator=(const CrashListener&) = delete;

  // Follows world from now on: its scene (on every load), its frame count, and each Error
  // line of its log, which becomes a non-fatal entry. Prepares the folder on the first start
  // in it. Again for the same world: nothing changes (one entry per error). For another
  // world: that one is followed instead, and the first one's lines are no longer recorded.
  // The world may end before the listener; it is then followed no more.
  void startListening(World& world);
  // Installs handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and for an uncaught
  // exception (std::set_terminate) that write a crash file with async-signal-safe calls only,
  // then end the process as the default action would (the signal raised again with its default
  // handler; abort for an exception). Again: the handlers stay, and the list of loaded
  // libraries the stack lines refer to is read afresh.
  void setHandler();
  bool handlerInstalled() const { return handlerInstalled_; }
  // How many times setHandler() has been called in this process.
  int handlerRequests() const { return handlerRequests_; }

  // The seed crash files show ("-" until set).
  void setSeed(std::uint64_t seed);
  // A line of the running mode's own, such as where a random-input run has got to, that a
  // crash writes into its file and on stderr, as does a sanitizer that ends the process
  // (in a sanitized build); "" (the default) for none. Cut at 256 bytes.
  void setNote(std::string_view note);
  // Where files go from the next start or handler install on ("" restores the default).
  void setFolder(std::string folder);
  const std::string& folder() const { return folder_; }
  // This run's crash file, written only when the game crashes ("" when the folder cannot be
  // written); this run's non-fatal file ("" until the first entry).
  std::string crashPath() const { return std::string(crashPath_.view()); }
  const std::string& nonFatalPath() const { return nonFatalPath_; }

 private:
  friend class CrashWatch;
  CrashListener();

  // Creates the folder and prunes old files once per folder; false (with one warning in log,
  // when given) when it cannot be written.
  bool prepareFolder(Log* log);
  void follow(CrashWatch* watch, World& world);
  void forget(const CrashWatch* watch);
  bool follows(const CrashWatch* watch) const { return watch_ == watch; }
  void setScene(std::string_view name);
  void setFrame(std::uint64_t frame);
  void recordNonFatal(std::string_view line, Log& log);

  static void onSignal(int signal);
  static void onSanitizerDeath();
  // The note on stderr, with async-signal-safe calls only.
  static void writeNote();
  [[noreturn]] static void onTerminate();
  void writeCrash(std::string_view what, std::string_view detail) const;

  std::string folder_;
  std::string preparedFolder_;
  bool folderOk_ = false;
  std::string runStamp_;
  std::string nonFatalPath_;
  std::size_t nonFatalBytes_ = 0;
  bool nonFatalFailed_ = false;
  bool handlerInstalled_ = false;
  int handlerRequests_ = 0;
  CrashWatch* watch_ = nullptr;
  // Read by the handlers; kept preformatted here by the frame thread.
  FixedText<4096> crashPath_;
  FixedText<128> scene_;
  FixedText<24> seed_;
  FixedText<24> frame_;
  FixedText<256> note_;
  ModuleMap modules_;
};

}  // namespace engine
