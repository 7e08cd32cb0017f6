#include "autoplay/timeout_move.h"

#include "client/client.h"

// The default move comes with the auto-play subsystem.
void TimeoutMove(Client&) {}
