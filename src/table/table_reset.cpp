#include "table/table_reset.h"

#include "client/client.h"

// The tile model comes with the table subsystem; until then there is nothing to reset.
void ResetHand(Client&) {}
void ClearTable(Client&) {}
void ResetSeats(Client&) {}
