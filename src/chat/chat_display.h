#pragma once
// The display of a received chat line (command 19), run by ReadPacket before dispatch.

struct Client;

// Decodes the chat text of Msg, turns info.seat into the sender's relative side, shows a quick
// phrase's bubble and plays its voice, and writes the line to the history and the panel.
void ShowChatLine(Client& c);
