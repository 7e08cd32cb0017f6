#pragma once
// The dispatcher's flags of the table as the start-up, the leaving of a table and the start
// button set them.

struct Client;

// The dispatcher before the first command: the continue prompt armed, no series open, no hand
// started at this table, the table not closed, and the start button may start.
void StartDispatcher(Client& c);
// Whether the start button may start (it shows its start look at a new table).
void AllowStart(Client& c, bool allowed);
// Whether the start button shows its start looks: no hand yet at the table and the start switch
// on.
bool StartButtonLooksNew(const Client& c);
// The table is closed: a player quit or the server ended it.
void MarkTableClosed(Client& c);
