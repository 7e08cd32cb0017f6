#pragma once
// The events of the game socket Winsock1: arriving bytes go to the game stream once it runs, to
// the SOCKS5 handshake before that.
#include <cstdint>
#include <string>

struct Client;

// Takes everything that has arrived: into the receive ring while StreamMode is set, into the
// proxy ring (and on to the handshake) while it is clear.
void Winsock1_DataArrival(Client& c, int32_t bytesTotal);
// Closes the socket; the connection watch notices the loss. During the proxy's handshake the
// close refuses the request that awaits its reply.
void Winsock1_Close(Client& c);
// Traces a connection that could not be made (refused, no such host) or that failed, with the
// host and port it went to: the client stays where it was (at the connecting message at start, the
// connection watch deciding once a session runs), and the trace says why.
void Winsock1_Error(Client& c, const std::string& description);
