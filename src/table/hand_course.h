#pragma once
// The course of a hand as the table keeps it (the hand's record, hand_state.h): a hand started
// and played out, the game stopped, the table reset for the coming hand, the hands counted, and
// what the server makes known of the hand's tiles. The dispatcher, the restore, the settlement
// and the session move the hand on through these.
#include <cstdint>
#include <string>

#include "connection/packet_format.h"

struct Client;

// A hand starts: the game runs, the hand is in play, and it is counted (the count stops at its
// largest value rather than overflowing).
void StartHand(Client& c);
// The hand has been played out (its result follows).
void EndHandPlay(Client& c);
// A restored table goes on with the hand the server is playing.
void ResumeGame(Client& c);
// No hand runs any more: the connection's silence no longer counts, and the lobby hears that
// the client is idle.
void StopGame(Client& c);
// The table must be reset before the next hand (ResetForComingHand does it once).
void AwaitTableReset(Client& c);
// The hand count starts again (a new table, a new log-in).
void ResetHandCount(Client& c);
// The hand's record when the table is left: no game runs, a reset is due before the next hand,
// and the hand count starts again.
void ResetHandState(Client& c);

// The hand's special tile and the tile shown face up on the wall end.
void AnnounceSpecialTile(Client& c, int16_t special, int16_t shown);
// The seat bit of the latest discarder.
void NoteDiscarder(Client& c, uint8_t seat);
// The first command 15 of a hand lets the player peek at up to five wall tiles: the next two
// replacement draws from the back and the next normal draws from the front.
void KeepWallPeek(Client& c, const Packet& msg);
// The wall image that shows the special tile after a table restore; -1 none.
void SetRestoredWallImage(Client& c, int16_t image);
// The hand's doublings as the hand start shows them: by the dice (non-zero on), and the table's
// wealth factor as the settlement will show it.
void SetHandDoubling(Client& c, int16_t dice, const std::string& wealthFactor);
