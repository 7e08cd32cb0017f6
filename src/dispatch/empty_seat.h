#pragma once
// Emptying the seat of a player who is gone (a quit, a gold check, a player who left): the seat
// panel, the player's records and the table's wealth without the seat.
#include <cstdint>
#include <optional>

struct Client;

// The ready mark hidden, the head emptied, the name, money and level captions emptied.
void ClearSeatPanel(Client& c, int side);
// The seat's account name and the player's profile forgotten (the account, title, voice fields,
// face-up flag and user number stay).
void ForgetSeatPlayer(Client& c, int side);
// With a wealth doubling at the table, the seat's wealth drops out and the wealth picture and
// label show the table's wealth without it, which is returned for the label's layout; without
// one, both are hidden.
std::optional<int32_t> ShowWealthWithoutSeat(Client& c, int side);
// The wealth label's font and place between hands: a smaller font and its own place for a
// multiple of three digits.
void PlaceBreakWealthLabel(Client& c, int32_t shown);
