#include "connection/socks5.h"

#include "client/client.h"

// The proxy handshake comes with the connection lifecycle; until then mode 5 stays idle.
void ProxyConnect(Client&) {}
void ProxyReceive(Client&) {}
