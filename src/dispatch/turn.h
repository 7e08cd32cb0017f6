#pragma once
// A seat's turn and, for the own seat, the actions offered (command 6).

struct Client;

// Command 6.
void HandleTurn(Client& c);
// The five claim buttons (ting, peng, gang, hu, pass) idle and disabled; hidden as well when
// `hide` is set.
void IdleClaimButtons(Client& c, bool hide);
