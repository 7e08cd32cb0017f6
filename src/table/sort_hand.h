#pragma once
// Sorting a concealed row into display order and showing each slot's new picture.

#include <cstdint>

struct Client;

// Sorts the codes of `count` concealed slots of a view side from its first concealed slot (筒,
// 万, 条, the honours, then the flowers; by rank within a suit) and redraws them with the side's
// pictures. The images keep their slots and places; only the codes move. While the special tile
// is known, an own slot whose code did not change keeps its picture.
void SortHand(Client& c, int side, int16_t count);
