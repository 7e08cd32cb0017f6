#pragma once
// Whether the boss key has hidden the table since the window was last restored: meanwhile the
// countdowns take a second and the table window does not come forward by itself.

struct Client;

void MarkBossKeyUsed(Client& c, bool used);
