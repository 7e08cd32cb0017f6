#pragma once
// The 50 ms tick of the table window, which sends, receives, dispatches, counts down and watches
// the connection, and the keep-alive timer.

struct Client;

void TimerBong_Timer(Client& c);
void TimerKeepAlive_Timer(Client& c);
