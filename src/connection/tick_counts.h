#pragma once
// The scheduler's slots: each has an enable flag (TickFlag) and a tick counter (TickCount). The
// procedures that start or stop a slot's work switch it here, and the scheduler counts its ticks
// here.
#include <cstdint>

struct Client;
struct NetState;

// How often a counted slot runs, in ticks of 50 ms; 0 for a slot that the clock paces or that has
// no work.
int32_t SlotPeriod(int slot);
// Whether a counted slot is on and its counter has reached its period.
bool SlotDue(const NetState& n, int slot);

// Switches a slot on; its counter goes on from where it stands.
void EnableSlot(Client& c, int slot);
// Switches a slot off.
void DisableSlot(Client& c, int slot);
// Switches a slot on with its counter at 0: its period starts now.
void RestartSlot(Client& c, int slot);
// Sets the tick counter of a scheduler slot to 0. The two countdown slots are paced by the clock
// alone: their second marks are set only by their own runs.
void ResetTickCount(Client& c, int slot);
// Leaves a counted slot's counter one tick short of its period, so that it runs at the next tick.
void DueAtNextTick(Client& c, int slot);

// The scheduler's tick: every slot's counter grows but slot 8's.
void CountTick(Client& c);
// At the end of the scheduler's tick: a slot that has reached its period starts counting again.
void RestartFinishedPeriods(Client& c);
