#pragma once
// The chat box Chat: Enter sends the line (at most one accepted Enter per 800 ms, TimerChat's
// interval), Backspace at or inside the whisper prefix ends the whisper, and the box's focus,
// which the window's key handler reads.

struct Client;

void Chat_GotFocus(Client& c);
void Chat_LostFocus(Client& c);
// Every key typed into the box, before the box takes it (it swallows none).
void Chat_KeyPress(Client& c, int keyAscii);
// Every change of the box's text.
void Chat_Change(Client& c);
// The flood guard's tick: the next Enter may send again.
void TimerChat_Timer(Client& c);
// The next Enter may send.
void AllowChatSend(Client& c);
