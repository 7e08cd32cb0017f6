#pragma once
// Connections taken from a listening socket watched by the loop.
#include "platform/core/loop.h"

namespace plat {

// The next connection waiting on a non-blocking listening socket (non-blocking and closed on
// exec itself), or -1 when none is waiting or none can be taken now. A connection that finds no
// descriptor free (or no memory) stays queued, and the socket, readable all the while, rests in
// the loop for a moment rather than wake it at every pass.
int AcceptNext(EventLoop& loop, int listenFd);

}  // namespace plat
