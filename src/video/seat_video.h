#pragma once
// The peer video kept in step with the players at the table: the remote panels reset when the
// seats are announced, the video torn down once when the table holds other players than the
// previous one, a peer asked for a newly seated player, the own log-in to the video server with
// the own camera, a seat's video put away when its player goes, and all of it when the table is
// left.
#include <string>

#include "platform/core/checked_array.h"

struct Client;

// Every seat-bit message: the three remote panels hidden and their flags cleared, their enlarged
// windows closed.
void ResetRemotePanels(Client& c);
// The first seat that holds another player than at the previous table: every remote panel put
// away, the previous players' channels dropped, and the own log-out.
void TearDownChangedTable(Client& c, const plat::CheckedArray<std::string, 3>& previousNames);
// The channel for the player of view side 1-3: the channel that carries the player already,
// else the first free one, else the side's own; bound unless it is connected.
void ConnectChannelFor(Client& c, int side);
// A player seated before the seats are known, on view side 1-3: a video peer is asked for.
void ConnectSeatPeer(Client& c, int side);
// The own camera placed over the own head picture, framed, with its capture options; not
// started.
void PrepareCameraOnHead(Client& c);
// The own information (side 0): the log-in to the video server (none for a spectator, watching:
// the seat it shows is another player's), and the own camera while none runs. Nothing for the
// other sides.
void StartOwnVideo(Client& c, int side, bool watching);
// The player of view side 1-3 is gone: the side's panel, flags and last frame go.
void HideSeatVideo(Client& c, int side);
// Every channel that carries the player of that account is dropped.
void DropPeersOf(Client& c, const std::string& account);
// The own player logs in to the video server again.
void LogInAgain(Client& c);
// Leaving the table: the own camera and the three peers' channels go down; the peers' names go
// with them.
void TearDownVideo(Client& c);
