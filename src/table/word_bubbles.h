#pragma once
// The word bubbles beside the other seats: a claim bubble (Speak) with the claim word (Words) on
// it, or a flower bubble (tsSpeak) that carries its word in its picture. At most one shows at a
// time; the scheduler hides the latest two seconds after it was shown.
#include <cstdint>

#include "platform/ui/controls.h"

struct Client;

// Places a bubble of view side 1-3 beside its seat: on the left and right beside the hands, at
// the top below the head of the seat.
void PlaceWordBubble(Client& c, plat::Image& bubble, int side);
// Starts the scheduler's two-second hide again, for the bubbles of view side 1-3.
void RestartBubbleHide(Client& c, int side);
// Shows a flower bubble, picture resource pictureId, for view side 1-3 and hides every other
// bubble and the claim word.
void ShowActionWord(Client& c, int side, int32_t pictureId);
