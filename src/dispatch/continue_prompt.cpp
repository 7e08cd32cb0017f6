#include "dispatch/continue_prompt.h"

#include "client/client.h"

// These handlers come with a later part of the dispatch subsystem.
void HandleContinue(Client& c) {
    StandIn(c, "HandleContinue");
}
