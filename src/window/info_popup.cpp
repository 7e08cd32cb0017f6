#include "window/info_popup.h"

#include "client/client.h"

// The information card comes with the player-information pop-ups.
void Tou_MouseMove(Client&, int16_t, int, int, float, float) {}
