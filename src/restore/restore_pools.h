#pragma once
// The steps a table restore shares with the rest of the table: the order of a seat's exposed
// tiles, the tile shown face up on the wall end, and every seat's discards laid face down.
#include <cstdint>

#include "platform/core/checked_array.h"

struct Client;

// The restore reckons the wall in blocks of 34 images, one a side (136-143 a fifth).
inline constexpr int kWallBlock = 34;

// The wall image the restore lays next: WallFront moved on by the images laid so far.
int16_t NextRestoreImage(const Client& c);

// Sorts tiles[0 .. count - 1] in place: suit bits descending (筒 万 条, honours, flowers), ranks
// ascending within a suit; equal words keep their order. A count beyond the list sorts the list.
void SortTileWords(plat::CheckedArray<int16_t, 24>& tiles, int count);
// Shows the wall's face-up tile (WallShownTile) on an image laid over the wall end at WallBack.
void ShowSpecialTileOnWall(Client& c, int16_t imageIndex);
// Lays each side's restored discards face down in its pool, taking the next restore images,
// until the images reach the tiles drawn from the wall.
void RestoreDiscardPools(Client& c);
