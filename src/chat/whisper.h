#pragma once
// Whispering to a seat by clicking its head: the chat box gets the prefix "你对" & name & "说 ："
// and the next line goes to that seat only.
#include <cstdint>

struct Client;

// A click on the head of view side 1-3 (the props plug-in's whisper request too): while logged
// in and with a player on the side, that player becomes the whisper target; the prefix replaces
// the one before it, and what was typed stays after it. The own head (0) does nothing.
void Tou_Click(Client& c, int16_t index);
