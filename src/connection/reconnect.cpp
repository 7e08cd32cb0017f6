#include "connection/reconnect.h"

#include "client/client.h"

// Reconnecting comes with the connection lifecycle.
void LoadReconnectWindow(Client&) {}
