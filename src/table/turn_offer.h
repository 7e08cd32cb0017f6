#pragma once
// The own turn as the dispatcher offers it and the scheduler answers it for the player (the
// turn's record, turn_state.h, is the table's): the turn opened, a claim button offered or
// withdrawn, and the answer the client gave when the countdown ran out.
#include <cstdint>

struct Client;

// An own turn opens: no answer sent, none being handled, no action offered.
void OpenOwnTurn(Client& c);
// Claim button `button` (0 听, 1 对, 2 杠, 3 胡, 4 过) is offered: enabled with its offered
// picture. The gang button keeps the whole offer, whose low byte names the gang kinds allowed.
void OfferClaimButton(Client& c, int button, int16_t offer);
// Claim button `button` is no longer offered.
void WithdrawOffer(Client& c, int button);
// The own discard is awaited: a click on an own tile discards it; or it is no longer.
void AwaitOwnDiscard(Client& c);
void EndDiscardWait(Client& c);
// An own turn with no tile in the row: one flagged tile more is used, and the discard is sent
// without a tile.
void DiscardFlaggedTile(Client& c);
// The countdown ran out on the open turn: the client answers it.
void AnswerTurnForPlayer(Client& c);
// The own turn that was open when the connection went is over for this client (the server has
// played it meanwhile, or offers it again): its countdown stops with its clock, its claim buttons
// and gang choices go, and no discard is awaited, so that nothing is sent for it.
void CloseOwnTurn(Client& c);
