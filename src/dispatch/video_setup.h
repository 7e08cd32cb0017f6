#pragma once
// The peer video kept in step with the players the player information tells about: the remote
// panels reset when the seats are announced, the video torn down once when a seat holds another
// player than at the previous table, a peer asked for a newly seated player, and the own log-in
// to the video server with the own camera.

struct Client;

// Every seat-bit message: the three remote panels hidden and their flags cleared.
void ResetRemotePanels(Client& c);
// A player seated before the seats are known, on view side 1-3: counted when the side held
// another player at the previous table; the first such change tears the peer video down.
void CheckChangedPlayer(Client& c, int side);
// A player seated before the seats are known, on view side 1-3: a video peer is asked for.
void ConnectSeatPeer(Client& c, int side);
// The own information (side 0): the log-in to the video server, and the own camera while none
// runs. Nothing for the other sides.
void StartOwnVideo(Client& c, int side);
