#pragma once
// Connecting through a SOCKS5 proxy.

struct Client;

// Connects Winsock1 to the proxy and runs the handshake; the hand-over sends the log-in packet.
void ProxyConnect(Client& c);
// Judges the proxy's reply in ProxyRing and takes the next step.
void ProxyReceive(Client& c);
