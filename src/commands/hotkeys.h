#pragma once
// The table window's keys: F1 the boss key (the table, its pop-ups and the lobby window hidden at
// one stroke), F1-F6 passed to the props plug-in, Esc the exit dialog, Alt then C the chat
// history window; and a click on the table closing the pop-ups. Five handlers share the work:
// the window's own (which sees every key first once key preview is on), the table picture's,
// the small-layout picture's, the chat box's and the two message lists'. Each closes its own set
// of windows.
#include <cstdint>

struct Client;

constexpr int kKeyF1 = 112;
constexpr int kKeyF6 = 117;
constexpr int kKeyEsc = 27;

void Form_KeyDown(Client& c, int& keyCode, int shift);
void Chat_KeyDown(Client& c, int& keyCode, int shift);
// The scheduler also calls it, for the boss key after missed turns and for keys the plug-in asks
// for.
void Pic1_KeyDown(Client& c, int& keyCode, int shift);
void Pic2_KeyDown(Client& c, int& keyCode, int shift);
void Sysmsg_KeyDown(Client& c, int index, int& keyCode, int shift);
void Pic1_Click(Client& c);
void Pic2_Click(Client& c);

// Binds the key and click handlers to the window and its controls.
void BindHotkeyEvents(Client& c);
