#pragma once
// The 50 ms tick of the table window, which sends, receives, dispatches, counts down and watches
// the connection, and the keep-alive timer.

struct Client;

void TimerBong_Timer(Client& c);
void TimerKeepAlive_Timer(Client& c);

// Sets the tick counter of a slot to 0; for the two countdown slots the next second is also
// counted from now, so that a new countdown starts with a full second.
void ResetTickCount(Client& c, int slot);
