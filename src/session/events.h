#pragma once
// Binds the table session's handlers (the window's load and unload, the socket, the 50 ms tick,
// the keep-alive and the leave and reconnect dialogs) to their controls and events.

struct Client;

void BindSessionEvents(Client& c);
