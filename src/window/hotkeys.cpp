#include "window/hotkeys.h"

#include "client/client.h"

// The hotkeys come with the button bar and hotkey handling.
void Pic1_KeyDown(Client&, int&, int) {}
