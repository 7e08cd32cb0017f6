#pragma once
// The process's open-file limit. A launcher may start the program with a low soft limit (`ulimit
// -S -n`); the program then takes what it needs up to the hard limit, which the system lets every
// process do, rather than run out at the table where a lobby's message or a hand's socket would
// find no descriptor.
#include <cstdint>

namespace plat {

// The descriptors the table client uses at most while it plays (the display, the fonts, the game
// and video sockets, the lobby's connections, a plug-in's trial, downloads), with room to spare.
inline constexpr uint64_t kDescriptorsToPlay = 64;

// Raises the soft open-file limit to `wanted` when it is lower, as far as the hard limit allows.
// Called once, first thing.
void MakeRoomForDescriptors(uint64_t wanted);

// The descriptors open in this process beyond the standard three: at the start, those a launcher
// left open, which count against the limit with the table's own.
uint64_t DescriptorsOpenBeyondStandard();

// The soft open-file limit as it stands (a very large number when there is none).
uint64_t OpenFileLimit();

}  // namespace plat
