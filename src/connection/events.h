#pragma once
// Binds the connection's handlers to the main window's controls and events.

struct Client;

void BindConnectionEvents(Client& c);
