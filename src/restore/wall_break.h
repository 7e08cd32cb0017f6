#pragma once
// The wall break of a watched table, from the dealer's seat and the hand's two dice that the
// table reset kept.
struct Client;

// Finds the seat record of the kept dealer seat and puts the wall front at the break the dice
// give, the back two images before it; marks that seat as the dealer when asked. Nothing when no
// seat record holds the dealer's seat bit.
void SetRestoredWallBreak(Client& c, bool markDealer);
