/* Preloaded into a program (LD_PRELOAD), fails one call of the set-up of the processes it starts,
 * as the system fails it when memory runs out: the call named by TEST_FAILING_SPAWN_SETUP
 * answers ENOMEM, and every other call goes on to the system's. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>

static int Fails(const char* call) {
    const char* failing = getenv("TEST_FAILING_SPAWN_SETUP");
    return failing && strcmp(failing, call) == 0;
}

int posix_spawn_file_actions_addopen(posix_spawn_file_actions_t* actions, int fd, const char* path,
                                     int flags, mode_t mode) {
    typedef int Call(posix_spawn_file_actions_t*, int, const char*, int, mode_t);
    if (Fails("addopen")) return ENOMEM;
    Call* next = (Call*)dlsym(RTLD_NEXT, "posix_spawn_file_actions_addopen");
    return next ? next(actions, fd, path, flags, mode) : ENOSYS;
}

int posix_spawn_file_actions_adddup2(posix_spawn_file_actions_t* actions, int fd, int to) {
    typedef int Call(posix_spawn_file_actions_t*, int, int);
    if (Fails("adddup2")) return ENOMEM;
    Call* next = (Call*)dlsym(RTLD_NEXT, "posix_spawn_file_actions_adddup2");
    return next ? next(actions, fd, to) : ENOSYS;
}

int posix_spawnattr_setsigdefault(posix_spawnattr_t* attributes, const sigset_t* signals) {
    typedef int Call(posix_spawnattr_t*, const sigset_t*);
    if (Fails("setsigdefault")) return ENOMEM;
    Call* next = (Call*)dlsym(RTLD_NEXT, "posix_spawnattr_setsigdefault");
    return next ? next(attributes, signals) : ENOSYS;
}
