#pragma once
// The events of the game socket Winsock1: arriving bytes go to the game stream once it runs, to
// the SOCKS5 handshake before that.
#include <cstdint>

struct Client;

// Takes everything that has arrived: into the receive ring while StreamMode is set, into the
// proxy ring (and on to the handshake) while it is clear.
void Winsock1_DataArrival(Client& c, int32_t bytesTotal);
// Closes the socket; the connection watch notices the loss. During the proxy's handshake the
// close refuses the request that awaits its reply.
void Winsock1_Close(Client& c);
