#pragma once
// The player's mouse on the tile images: the hover lift of an own concealed tile, the discard by
// a click, the right-click pass, and turning up tiles after a win. Also the small rules of the
// own turn that the claim buttons share.
#include <cstdint>

struct Client;

// Whether the own concealed row holds its extra tile: ConcealedCount - FlaggedTilesUsed(0) - 2
// divisible by 3.
bool AtDiscardSize(const Client& c);
// Sends the pass (command 7, value 1) unless the answer to the current turn was already sent.
void SendPassOnce(Client& c);
// A pass: the claim buttons hidden, the countdown stopped when the question was about another
// seat's discard (at discard size the player still has to discard; a ting player's countdown
// ends at its next second where tingEndsCountdown), and the pass sent once.
void PassTurn(Client& c, bool tingEndsCountdown);
// The five claim buttons hidden; given their normal pictures and disabled.
void HideClaimButtons(Client& c);
void ResetClaimButtons(Client& c);
// The action countdown stopped and set back to its default, its clock and seconds hidden.
void StopActionCountdown(Client& c);

void MJ_Image_MouseMove(Client& c, int index);
// The pointer over the bare table at (x, y): a raised own tile goes back down once the pointer
// has left it and the strip it uncovered below it; a slot without a tile ends the scan. A row
// that runs past the last slot a hovered tile may stand in is cut there first.
void LowerRaisedTile(Client& c, float x, float y);
void MJ_Image_MouseDown(Client& c, int index, int button);
