#include "window/layout.h"

#include "client/client.h"

// The table layout comes with the table window; until then controls keep their places.
void LayoutTable(Client&) {}
void LayoutPanels(Client&) {}
