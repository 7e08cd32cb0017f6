#pragma once
// The bare table under the pointer: every move over it puts back what the pointer lit or opened
// elsewhere (lit buttons, a raised tile, the player's card, the bank and imgKoupai highlights,
// the props plug-in's pop-up, the video tip).

struct Client;

// x and y: the pointer on the table, in pixels.
void Pic1_MouseMove(Client& c, float x, float y);

// Binds the handler to the table picture.
void BindTableMouseOverEvents(Client& c);
