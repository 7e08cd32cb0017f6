#pragma once
// Binds the chat's handlers: the chat box and its flood timer, the seats' heads, the openers of
// the chat windows on the table, and the chat windows' own controls.

struct Client;

void BindChatEvents(Client& c);
