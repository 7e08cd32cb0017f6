#include "connection/leave.h"

#include "client/client.h"

// Leaving the table comes with the connection lifecycle.
void LeaveTable(Client&) {}
void ResetSession(Client&) {}
