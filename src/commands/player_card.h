#pragma once
// The player's card (InformationForm, info_popup.h): pointing at a seat's head, name, money or
// level, or at another player's video, shows the player's information; pointing at a video, or
// at the own camera, also asks the props plug-in for its pop-up over that seat. The tooltips of
// the two doubling displays. Defined with the card, info_popup.cpp.
#include <cstdint>

struct Client;

namespace Information {
void Form_Load(Client& c);
}  // namespace Information

// index: the view side 0-3. Shows the card of the player there, unless a card is showing or
// nobody sits there.
void Tou_MouseMove(Client& c, int16_t index, int button, int shift, float x, float y);
// The card of view side 0-3 that the props plug-in asks for (its key): it takes the place of a
// card already showing, and it goes at the end of the hand (HidePluginCard).
void ShowCardForPlugin(Client& c, int16_t side);
void HidePluginCard(Client& c);
// index: the view side 1-3; x and y in the display's own units (twips).
void OnVideoMouseMove(Client& c, int16_t index, int button, int shift, float x, float y);
void Proponeself_MouseMove(Client& c, int button, int shift, float x, float y);
// The doubling tooltips: the dice factor and the wealth factor.
void DiceTooltip_MouseMove(Client& c);
void WealthTooltip_MouseMove(Client& c);

// Binds the card's and the seats' handlers.
void BindInfoPopupEvents(Client& c);
