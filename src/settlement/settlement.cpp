#include "settlement/settlement.h"

#include "client/client.h"

// The settlement view comes with the settlement subsystem.
void ShowSettlement(Client&) {}
