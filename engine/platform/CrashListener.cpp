/*
 * Keeps a record on disk of errors and crashes, by two paths that share one folder and one run
 * stamp. Errors arrive on the frame thread through CrashWatch and recordNonFatal, where allocation
 * is allowed. Crashes arrive in onSignal or onTerminate, possibly in the middle of an allocation,
 * so writeCrash works from text and a module list stored beforehand by the setters, prepareFolder
 * and setHandler. setHandler therefore has to run while the process is healthy; startListening
 * alone records errors but catches no signals. gReported lets one crash report through per
 * process.
 */
#include "engine/platform/CrashListener.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/UserPaths.h"
#include "engine/core/World.h"
#include "engine/platform/CrashWatch.h"
#include "engine/platform/SignalSafeWriter.h"

#if defined(__SANITIZE_ADDRESS__)
#define RINGSIDE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RINGSIDE_SANITIZED 1
#endif
#endif
#ifdef RINGSIDE_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

#ifndef RINGSIDE_VERSION
// Must be a string literal: kBuild joins it to its neighbours at compile time, which leaves the
// crash path nothing to format.
#define RINGSIDE_VERSION "unknown"
#endif

namespace engine {

namespace {

namespace fs = std::filesystem;

#if defined(__clang__)
constexpr const char* kBuild = "ringside " RINGSIDE_VERSION ", clang " __clang_version__;
#elif defined(__GNUC__)
constexpr const char* kBuild = "ringside " RINGSIDE_VERSION ", gcc " __VERSION__;
#else
constexpr const char* kBuild = "ringside " RINGSIDE_VERSION;
#endif

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Set by setHandler for the handlers, which cannot take arguments.
CrashListener* gListener = nullptr;
// The first fatal event writes the report; a fault inside the handler, or the abort that ends
// an uncaught exception, must not write another.
std::atomic<bool> gReported{false};
// An atomic built on a lock could deadlock when the signal interrupts the thread holding it.
static_assert(std::atomic<bool>::is_always_lock_free);
// Room for the handler when the fault is a stack overflow.
alignas(16) char gAltStack[64 * 1024];

// Returns literals because strsignal is not async-signal-safe.
const char* signalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (abort)";
  }
  return "a fatal signal";
}

// Shared by both kinds of report, so it has to stay fit for a signal handler: no allocation and no
// stdio.
void writeStack(SignalSafeWriter& out, const ModuleMap& modules, void* const* frames, int count) {
  for (int i = 0; i < count; ++i) {
    out.text("#").decimal(static_cast<std::uint64_t>(i)).text(" ");
    modules.describe(reinterpret_cast<std::uintptr_t>(frames[i]), out);
    out.text("\n");
  }
}

// Removes all but the newest keep files named prefix*suffix; the run stamp in their names
// orders them.
void prune(const fs::path& folder, std::string_view prefix, int keep) {
  std::error_code ec;
  std::vector<fs::path> found;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with(prefix) && name.ends_with(".txt")) found.push_back(e.path());
  }
  if (static_cast<int>(found.size()) <= keep) return;
  // Name order is age order because the stamp is zero-padded to a fixed width. With 7 files and
  // keep 5, the loop below removes indices 0 and 1, the two oldest.
  std::sort(found.begin(), found.end());
  for (std::size_t i = 0; i + keep < found.size(); ++i) fs::remove(found[i], ec);
}

// Ten digits of seconds get two zeros in front: 1700000000 in process 4242 gives
// "001700000000-4242". The process id keeps two runs started in the same second apart.
std::string runStamp() {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::string digits = std::to_string(seconds < 0 ? 0 : seconds);
  if (digits.size() < 12) digits.insert(0, 12 - digits.size(), '0');
  return digits + "-" + std::to_string(::getpid());
}

}  // namespace

CrashListener& CrashListener::instance() {
  static CrashListener listener;
  return listener;
}

CrashListener::CrashListener() : folder_(userStateDir()), runStamp_(runStamp()), seed_("-"), frame_("0") {}

void CrashListener::setSeed(std::uint64_t seed) { seed_.set(std::to_string(seed)); }

void CrashListener::setNote(std::string_view note) { note_.set(note); }

void CrashListener::setFolder(std::string folder) { folder_ = folder.empty() ? userStateDir() : std::move(folder); }

void CrashListener::setScene(std::string_view name) { scene_.set(name); }

void CrashListener::setFrame(std::uint64_t frame) {
  // The largest 64-bit value has 20 digits, so to_chars cannot run out of room and ec needs no
  // check. The stack buffer also spares an allocation on every frame.
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, frame);
  frame_.set(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

bool CrashListener::prepareFolder(Log* log) {
  // The outcome is remembered for the folder, good or bad, so the disk work is not repeated until
  // setFolder names another one.
  if (preparedFolder_ == folder_) return folderOk_;
  preparedFolder_ = folder_;
  nonFatalPath_.clear();
  // A new folder gets a new non-fatal file, with the full size budget and a fresh chance to open
  // it.
  nonFatalBytes_ = 0;
  nonFatalFailed_ = false;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  // create_directories also succeeds for an existing folder this user may not write to, hence the
  // separate access check.
  if (!ec && ::access(folder_.c_str(), W_OK) != 0) ec.assign(errno, std::generic_category());
  folderOk_ = !ec;
  if (!folderOk_) {
    // An empty path is what tells writeCrash to give up.
    crashPath_.set("");
    if (log)
      log->warning("crash reports: the folder " + folder_ + " cannot be written (" + ec.message() +
                   "); crashes and errors of this run are not recorded");
    return false;
  }
  // This run's own file comes later, so a folder can hold kKeepFiles old crash files plus the new
  // one.
  prune(folder_, "crash-", kKeepFiles);
  prune(folder_, "nonfatal-", kKeepFiles);
  crashPath_.set(folder_ + "/crash-" + runStamp_ + ".txt");
  return true;
}

void CrashListener::startListening(World& world) {
  prepareFolder(&world.log());
  // Reusing the world's watch keeps a second start from adding a second log callback, which would
  // record each error twice.
  CrashWatch* watch = world.system<CrashWatch>();
  if (!watch) watch = &world.addSystem(std::make_unique<CrashWatch>(world, *this));
  follow(watch, world);
}

void CrashListener::follow(CrashWatch* watch, World& world) {
  if (watch_ == watch) return;
  watch_ = watch;
  // The watch reports a scene at its next load and a frame at the next Input phase; copying both
  // now covers an error or crash before then.
  setScene(world.scenes().activeName());
  setFrame(world.time().frameCount);
}

void CrashListener::forget(const CrashWatch* watch) {
  // A world that was followed earlier may end after the switch to another; its watch must not cut
  // off the current one.
  if (watch_ == watch) watch_ = nullptr;
}

void CrashListener::recordNonFatal(std::string_view line, Log& log) {
  if (!prepareFolder(&log) || nonFatalFailed_) return;
  // Held back for the closing line below, which is 73 bytes long.
  constexpr std::size_t kNoteRoom = 96;
  if (nonFatalBytes_ + kNoteRoom >= kMaxNonFatalBytes) return;
  if (nonFatalPath_.empty()) nonFatalPath_ = folder_ + "/nonfatal-" + runStamp_ + ".txt";
  // The folder may have been removed since the start; errors are rare enough to make sure.
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const int fd = ::open(nonFatalPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    // Set before the log call, so later errors return early instead of warning again. The message
    // is a warning because an Error line would come back through CrashWatch into this method.
    nonFatalFailed_ = true;
    log.warning("crash reports: cannot write " + nonFatalPath_ + " (" + std::strerror(errno) +
                "); further errors of this run are not recorded");
    return;
  }
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  modules_.refresh();  // libraries loaded since the last error
  {
    // The entry may use what is left before the reserved room: with 262000 bytes taken, 262144 -
    // 96 - 262000 leaves 48, and a longer entry is cut. Filling them brings the total to 262048,
    // so the closing line follows and later calls stop at the check at the top.
    SignalSafeWriter out(fd, kMaxNonFatalBytes - kNoteRoom - nonFatalBytes_);
    out.text("non-fatal error in scene \"").text(scene_.view()).text("\", frame ").text(frame_.view()).text("\n");
    out.text(line).text("\n");
    writeStack(out, modules_, frames, count);
    out.text("\n");
    out.flush();
    nonFatalBytes_ += out.taken();
  }
  if (nonFatalBytes_ + kNoteRoom >= kMaxNonFatalBytes) {
    SignalSafeWriter note(fd, kNoteRoom);
    note.text("further errors of this run are left out: the file reached its size limit\n");
    nonFatalBytes_ += note.taken();
  }
  ::close(fd);
}

void CrashListener::setHandler() {
  ++handlerRequests_;
  prepareFolder(nullptr);
  // Placed before the early return so that a repeated call still picks up libraries loaded since.
  modules_.refresh();
  if (handlerInstalled_) return;
  // The first backtrace() loads the unwinder, which allocates: not in a handler.
  void* warmUp[2];
  ::backtrace(warmUp, 2);
  // An alternate stack belongs to the thread that sets it, so it covers overflows of the thread
  // calling setHandler.
  stack_t alt{};
  alt.ss_sp = gAltStack;
  alt.ss_size = sizeof gAltStack;
  ::sigaltstack(&alt, nullptr);
  // Set before the handlers go in, so a signal arriving right after sigaction already finds the
  // listener.
  gListener = this;
  struct sigaction action {};
  action.sa_handler = &CrashListener::onSignal;
  // With an empty mask, a different fatal signal raised while the report is being written still
  // gets into onSignal, finds gReported set and goes straight to its default action.
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_ONSTACK;
  for (int s : kFatalSignals) ::sigaction(s, &action, nullptr);
  std::set_terminate(&CrashListener::onTerminate);
#ifdef RINGSIDE_SANITIZED
  __sanitizer_set_death_callback(&CrashListener::onSanitizerDeath);
#endif
  handlerInstalled_ = true;
}

void CrashListener::onSignal(int signal) {
  writeNote();
  if (gListener && !gReported.exchange(true)) gListener->writeCrash(signalName(signal), {});
  // SA_RESETHAND put the default action back: raised again, the signal ends the process as it
  // would have without us (a core file where the system keeps them).
  ::raise(signal);
}

void CrashListener::onTerminate() {
  const char* what = "an exception that is not a std::exception";
  if (std::exception_ptr current = std::current_exception()) {
    try {
      // Rethrowing is the standard way to reach the text of an exception whose type is unknown
      // here.
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
  } else {
    what = "std::terminate called with no exception";
  }
  writeNote();
  if (gListener && !gReported.exchange(true)) gListener->writeCrash("uncaught exception", what);
  ::signal(SIGABRT, SIG_DFL);
  // SIGABRT has its default action again, so this abort does not pass through onSignal and print
  // the note a second time.
  std::abort();
}

void CrashListener::onSanitizerDeath() { writeNote(); }

// Only async-signal-safe calls from here on: open, write, close, backtrace (warmed up),
// clock_gettime, and reads of the preformatted fields.
void CrashListener::writeCrash(std::string_view what, std::string_view detail) const {
  const std::string_view path = crashPath_.view();
  if (path.empty()) return;
  // On the stack because a handler must not allocate; sized for the longest text crashPath_ holds
  // plus the terminator open needs.
  char name[4096 + 1];
  std::memcpy(name, path.data(), path.size());
  name[path.size()] = '\0';
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  {
    SignalSafeWriter out(fd, kMaxCrashBytes);
    out.text("Ringside crash report\n");
    out.text("what: ").text(what);
    // The cut keeps a very long exception text from using up the room the stack lines need.
    if (!detail.empty()) out.text(": ").text(detail.substr(0, 1024));
    out.text("\nscene: ").text(scene_.view());
    out.text("\nseed: ").text(seed_.view());
    out.text("\nframe: ").text(frame_.view());
    if (!note_.view().empty()) out.text("\nnote: ").text(note_.view());
    out.text("\nbuild: ").text(kBuild);
    // Left as raw seconds, since the calendar functions are not async-signal-safe.
    out.text("\ntime: ").decimal(static_cast<std::uint64_t>(now.tv_sec)).text(" (seconds since 1970, UTC)");
    out.text("\nstack:\n");
    // modules_ is used as last refreshed by setHandler or recordNonFatal; refreshing it here would
    // not suit a handler.
    writeStack(out, modules_, frames, count);
  }
  ::close(fd);
}

void CrashListener::writeNote() {
  if (!gListener) return;
  const std::string_view note = gListener->note_.view();
  if (note.empty()) return;
  SignalSafeWriter err(STDERR_FILENO, kMaxCrashBytes);
  err.text("ringside: ").text(note).text("\n");
}

}  // namespace engine
