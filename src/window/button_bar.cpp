#include "window/button_bar.h"

#include "client/client.h"

// The commands come with the button bar; until then a click does nothing.
void AnNiu_Click(Client&, int16_t) {}
