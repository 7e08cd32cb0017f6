#pragma once
// The latest discard: which it is, and its blink in its pool for a few steps of the scheduler's
// blink slot, after which it stays shown.
#include <cstdint>

struct Client;

// One step of the blink: while blinks are left the latest discard turns visible or hidden (the
// image of an earlier blink shown again); afterwards it is shown.
void BlinkLatestDiscard(Client& c);
// No discard blinks and none is the latest (a new table).
void ForgetLatestDiscard(Client& c);
// The latest discard: its image (-1 none to show) and its discarder's view side.
void SetLatestDiscard(Client& c, int16_t image, int side);
// The latest discard's image alone: a concealed gang's fourth tile takes its part.
void SetLatestDiscardImage(Client& c, int16_t image);
// The tile code of the latest discard.
void SetDiscardedTile(Client& c, int16_t tile);
