#pragma once
// The seat records' names, seat bits and dealer marks as the roster, the player information, the
// hand start and the leaving of a table set them.
#include <cstdint>
#include <string>

struct Client;

// The name of the player on view side `side`; "" for an empty seat.
void SetSeatName(Client& c, int side, const std::string& name);
// The seat bit of view side `side`.
void SetSeatBit(Client& c, int side, uint8_t bit);
// No side has a seat bit: the seats are to be assigned again.
void ClearSeatBits(Client& c);
// The seat with `seatBit` deals the hand; nothing when no seat has it.
void MarkDealerSeat(Client& c, uint8_t seatBit);
// View side `side` deals the hand.
void MarkDealer(Client& c, int side);
// The amount view side `side` won (or, negative, lost) in the hand.
void SetHandAmount(Client& c, int side, int32_t amount);

// The roster's name of seat index `seatIndex` (0-3, by seat bit) grows by `part`.
void AddToRosterName(Client& c, int seatIndex, const std::string& part);
// The own account is looked for among the roster names, from the last seat down; at the first
// match every side gets its seat bit and the name of the player on it. Without a match the seats
// of the previous table stay.
void AssignSeats(Client& c);
