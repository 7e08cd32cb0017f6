#pragma once
// The commands that move tiles during a hand: the deal (1), a discard (2), a draw (5), a claim
// (7), a flower replaced (8) and tiles of a seat made known (15).

struct Client;

// Command 1.
void HandleDealTiles(Client& c);
// Command 2.
void HandleDiscard(Client& c);
// Command 5.
void HandleDrawTile(Client& c);
// Command 7.
void HandleClaim(Client& c);
// Command 8.
void HandleFlowerReplaced(Client& c);
// Command 15.
void HandleRevealTiles(Client& c);
