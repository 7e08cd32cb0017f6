#pragma once
// The signals by which the system ends a process for a write it refuses: a write past the
// process's file-size limit (SIGXFSZ) and a write into a pipe whose reader has gone (SIGPIPE).
// The program takes them as failed writes instead (EFBIG, EPIPE), which every write of it already
// handles: the trace says why, and what was to be written is kept or given up as on a full disk.
#include <spawn.h>

namespace plat {

// Makes such writes fail with their error for the rest of the process. Called once, first thing.
void LetRefusedWritesFail();

// A program the process starts gets the system's default handling of those signals back, as
// though it had been started from a shell. 0, or the error number of the attribute that could
// not be set.
int GiveDefaultWriteSignals(posix_spawnattr_t& attributes);

}  // namespace plat
