#pragma once
// Where the chat windows open: over the lower part of the table.
#include "platform/ui/form.h"

struct Client;

// Places the window over the table picture: at the full-size layout at 30% of the table's width
// and 66% of its height; at the smaller scale at 22% of the main window's width and 60% of its
// height. `scale` is the screen scale the caller tests.
void PlaceOverTable(const Client& c, plat::Form& window, float scale);
