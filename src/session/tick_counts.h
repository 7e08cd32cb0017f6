#pragma once
// The counters of the scheduler's slots, as the procedures that start a slot's period reset them.

struct Client;

// Sets the tick counter of a scheduler slot to 0; for the two countdown slots the next second is
// also counted from now, so that a new countdown starts with a full second.
void ResetTickCount(Client& c, int slot);
