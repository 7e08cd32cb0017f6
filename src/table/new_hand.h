#pragma once
// The animations that open a table and a hand: the walls built stack by stack, the two throws of
// the dice, the seat-wind draw and the compass.

#include <array>
#include <cstdint>

struct Client;

// Shows the four walls stack by stack (all four at once, a short yielding pause per stack),
// tells the lobby that a hand has started and clears the per-hand counters. A run-time error
// restores the lobby window and ends the client.
void AnimateWall(Client& c);
// Throws the two dice twice in the middle of the table: values 0 and 1 are the faces of the
// first throw, 2 and 3 of the second; a value of 0 becomes 1 in the caller's array. A face
// outside 1-6 shows no face picture. The dealer's side does not change what is shown.
void RollDice(Client& c, int16_t dealerSide, std::array<int16_t, 4>& values);
// Four standing backs in the middle of the table; one of them turns up the own seat's wind.
void DrawSeatWinds(Client& c, int16_t ownSeatIndex);
// Shows the compass turned to the own seat (seat bit 1 when none is assigned yet).
void ShowCompass(Client& c);
