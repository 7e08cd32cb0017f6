#include "platform/core/child_signal.h"

#include <csignal>

namespace plat {

void LetChildrenBeWaitedFor() {
    std::signal(SIGCHLD, SIG_DFL);
}

}  // namespace plat
