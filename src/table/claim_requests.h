#pragma once
// The own claim requests: each stages the meld it asks for in the own seat's next meld slots
// (no image moves until the server announces the claim back) and sends command 7. ChooseGang
// finds the gangs the hand can make among those offered.
#include <cstdint>

struct Client;

void RequestPeng(Client& c, uint8_t tile);
void RequestExposedGang(Client& c, int16_t slot);
void RequestConcealedGang(Client& c, int16_t slot);
void RequestAddedGang(Client& c, int16_t slot);
void RequestHu(Client& c);
// Sends the only gang the hand can make at once, or shows the options as choice pictures over
// the claim buttons and restarts the countdown at half its default.
void ChooseGang(Client& c);
