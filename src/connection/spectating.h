#pragma once
// Spectator mode, chosen by the command line. Spectating is the one question the rest of the
// client asks of it. A command that a spectator's client handles otherwise than a player's asks
// once, in its handler, which then calls the spectator's procedure or tells the procedure below
// it what to do (as the video host's hand start, deal and discard are told).

struct Client;

// Whether the client watches a table (the command line chose spectator mode).
bool Spectating(const Client& c);
// A player who is gone ends the watching: a message, then the end of the client.
[[noreturn]] void EndWatchedTable(Client& c);
