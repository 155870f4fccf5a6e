// What emscripten's C library declares but does not have, for the few places the desktop code
// calls it: each says it cannot, the way the desktop call fails when it cannot.
#include <errno.h>
#include <link.h>
#include <signal.h>
#include <spawn.h>

// No alternate stack for signal handlers: a crash handler runs on the ordinary one.
int sigaltstack(const stack_t* ss, stack_t* old) {
  (void)ss;
  (void)old;
  errno = ENOSYS;
  return -1;
}

// No loaded modules to list: a crash report names no module.
int dl_iterate_phdr(int (*callback)(struct dl_phdr_info*, size_t, void*), void* data) {
  (void)callback;
  (void)data;
  return 0;
}

// No programs to start: opening a web address goes through the page instead.
int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attr, char* const argv[], char* const envp[]) {
  (void)pid;
  (void)file;
  (void)actions;
  (void)attr;
  (void)argv;
  (void)envp;
  return ENOSYS;
}
