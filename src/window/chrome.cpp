#include "window/chrome.h"

#include "client/client.h"

// The skin comes with the table window's artwork.
void DrawSkinFrame(Client&) {}
