#pragma once
// Resetting the tile state, the table view and the seat records.

struct Client;

void ResetHand(Client& c);
void ClearTable(Client& c);
void ResetSeats(Client& c);
// The reset before the coming hand: the tile state, the table view and the seats, once; marks
// it done (HandResetDone) so that the next caller before the hand leaves the table as it is.
void ResetForComingHand(Client& c);
