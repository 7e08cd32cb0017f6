#include "table/table_reset.h"

#include "client/client.h"
#include "connection/helpers.h"

// The tile model comes with the table subsystem; until then there is nothing to reset.
void ResetHand(Client&) {}
void ClearTable(Client&) {}
void ResetSeats(Client&) {}

void ResetForComingHand(Client& c) {
    ResetHand(c);
    ClearTable(c);
    ResetSeats(c);
    c.dispatch.HandResetDone = On;
}
