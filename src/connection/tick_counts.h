#pragma once
// The counters of the scheduler's slots, as the procedures that start a slot's period reset them.

struct Client;

// Sets the tick counter of a scheduler slot to 0. The two countdown slots are paced by the clock
// alone: their second marks are set only by their own runs.
void ResetTickCount(Client& c, int slot);
