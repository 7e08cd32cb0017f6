#pragma once
// The own claim requests: each stages the meld it asks for in the own seat's next meld slots
// (no image moves until the server announces the claim back) and sends command 7. ChooseGang
// finds the gangs the hand can make among those offered.
#include <cstdint>

struct Client;

// Sends command 7 for the own seat: the action, and the tile word in values 1 to 3.
void SendClaim(Client& c, int16_t action, int16_t word = 0);
void RequestPeng(Client& c, uint8_t tile);
void RequestExposedGang(Client& c, int16_t slot);
void RequestConcealedGang(Client& c, int16_t slot);
void RequestAddedGang(Client& c, int16_t slot);
void RequestHu(Client& c);
// Sends the only gang the hand can make at once, or shows the options as choice pictures over
// the claim buttons and restarts the countdown at half its default.
void ChooseGang(Client& c);
