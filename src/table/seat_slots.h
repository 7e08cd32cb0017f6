#pragma once
// A seat's slots, its concealed row, its meld cursor and its flower area as the restore, the
// watched table and the move made for the player fill them, slot by slot.
#include <cstdint>

struct Client;
struct TileSlot;

// Slot k of view side `side`: the whole slot; its state; its tile code; its tile code and image
// (its state unchanged).
void SetSlot(Client& c, int side, int k, const TileSlot& slot);
void SetSlotState(Client& c, int side, int k, int16_t state);
void SetSlotCode(Client& c, int side, int k, int16_t code);
void SetSlotTile(Client& c, int side, int k, int16_t code, int16_t image);
// The concealed row of view side `side` grows by n tiles (shrinks for a negative n), holds n
// tiles, or starts at slot `first`.
void AddToRow(Client& c, int side, int n);
void SetConcealedCount(Client& c, int side, int n);
void SetFirstConcealed(Client& c, int side, int first);
// The meld cursor of view side `side` moves on by n slots.
void MoveMeldCursor(Client& c, int side, int n);
// Image `image` takes the next place of the side's flower area: among the flowers, or among the
// tiles shown face up beside them. The area counts the tile all the same when its places are
// full, or when the image is not to be listed (-1).
void AddToFlowerArea(Client& c, int side, int16_t image);
void AddShownTile(Client& c, int side, int16_t image);
