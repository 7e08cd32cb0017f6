#pragma once
// Binds the table window's own handlers (chrome, browsers) to its controls.

struct Client;

void BindWindowEvents(Client& c);
