#pragma once
// The tests' way to the client's private flags: the class that the flags name as their friend.
// Only the tests' support defines it. The layout check compiles each source of src/ with this
// definition seen (tools/record-writers.py), so that a source of the program that defines it
// again, to reach a flag through it, does not compile.
#include "connection/flags.h"
#include "connection/state.h"

namespace test {

class StagingAccess {
  public:
    // Spectator mode without a command line.
    static void SetSpectating(SpectatorFlag& flag, bool spectating) {
        flag.SpectatorMode = spectating ? On : 0;
    }
};

}  // namespace test
