#pragma once
// Spectator mode as the dispatcher sees it. A command that a spectator's client handles
// otherwise than a player's tests it once, in its handler, which then calls the spectator's
// procedure or tells the procedure below it what to do; the procedures below the dispatcher do
// not test it.

struct Client;

// Whether the client watches a table (the command line chose spectator mode).
bool Spectating(const Client& c);
// A player who is gone ends the watching: a message, then the end of the client.
[[noreturn]] void EndWatchedTable(Client& c);
