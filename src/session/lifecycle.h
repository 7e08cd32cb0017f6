#pragma once
// Minimising, restoring and closing the table window.

struct Client;

void Form_Resize(Client& c);
void Form_Unload(Client& c);
