#pragma once
// Binds the handlers of the table window and its pop-up windows to their controls.

struct Client;

void BindWindowEvents(Client& c);
