#pragma once
// A flower replaced (command 8): the flower, or a dragon, laid open in its seat's flower area,
// the seat's bubble and voice, and the replacement tile drawn from the back of the wall.
#include <cstdint>

#include "connection/packet_format.h"

struct Client;

// The flower numbers: 1-8 the flowers, 9-11 the dragons 中 发 白; 0 a code that is neither.
constexpr int16_t kFlowerRedDragon = 9;
constexpr int16_t kFlowerWhiteDragon = 11;
// The kind PlaceFlower is given when the flower comes out of the hand.
constexpr int16_t kFlowerFromHand = 2;
// The word of the bubble beside the seat: 补花, or 花杠 for a flower that completes a flower gang
// (byte 16 of command 8 is 1).
enum class FlowerBubble { Replaced, Gang };

// The flower number of a tile code: a flower 0x01-0x08 its rank, a dragon 0x15-0x17 9-11, any
// other code 0.
int16_t FlowerNumber(uint8_t code);

// Handles the announcement, a copy of the received packet: byte 8 the seat bit, byte 13 the
// flower, byte 15 the replacement tile, byte 16 1 for a flower gang. A run-time error restores
// the lobby window and ends the client. A seat byte that is not a seat bit changes nothing.
void OnFlowerReplaced(Client& c, const Packet& packet);
// Shows the bubble of view side 1-3 with its word, plays the side's flower voice and sets the
// flower sizes; with kind kFlowerFromHand it then takes the flower out of the side's row (for the
// own seat the first matching tile, for another the last tile) and lays it at the side's next
// place in the flower area. A number that is no flower gets no picture; an own flower that is not
// in the hand, or another seat without a concealed tile, lays and counts nothing.
void PlaceFlower(Client& c, int side, int16_t kind, int16_t flower, FlowerBubble bubble);
// Lays tile image `image` at the next place of view side `side`'s flower area, at the flower
// size, showing the face of tile code `code` (none for code 0), in front on every side but the
// left. The flowers a seat replaces and the tiles a restored seat had laid out fill one area, so
// that none lies over another and the melds stand past them.
void LayNextFlower(Client& c, int side, int16_t image, int16_t code);
