/*
 * Ignores two signals for the whole process and prepares spawn attributes that undo this for a
 * child, since an ignored signal stays ignored across exec.
 */
#include "platform/core/write_signals.h"

#include <csignal>

namespace plat {

void LetRefusedWritesFail() {
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

int GiveDefaultWriteSignals(posix_spawnattr_t& attributes) {
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    sigaddset(&defaults, SIGPIPE);
    short flags = 0;
    int error = posix_spawnattr_setsigdefault(&attributes, &defaults);
    // The flags are read first so that those the caller already set are kept.
    if (error == 0) error = posix_spawnattr_getflags(&attributes, &flags);
    if (error == 0) {
        error = posix_spawnattr_setflags(&attributes,
                                         static_cast<short>(flags | POSIX_SPAWN_SETSIGDEF));
    }
    return error;
}

}  // namespace plat
