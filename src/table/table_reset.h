#pragma once
// Resetting the table between hands: the tile state of a hand (ResetHand), the table view with
// the wall laid anew (ClearTable) and the seat records (ResetSeats). Only the three together,
// in this order, give a fully empty table. None has an error handler of its own.

struct Client;

void ResetHand(Client& c);
void ClearTable(Client& c);
void ResetSeats(Client& c);
// The reset before the coming hand: the tile state, the table view and the seats, once; marks
// it done (HandResetDone) so that the next caller before the hand leaves the table as it is.
void ResetForComingHand(Client& c);
// The three resets, unless they have run since the last hand start (TablePrepared).
void PrepareTable(Client& c);
// A table restore lays its wall and discards as on a freshly started client: no discard in the
// middle of the table, none taken, both wall ends at image 0.
void ResetForRestore(Client& c);
// A hand starts on the table as it is: the next hand start, or a roster after a fresh log-in,
// prepares it again.
void UsePreparedTable(Client& c);
