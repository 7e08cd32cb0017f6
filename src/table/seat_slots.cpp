/*
 * Small setters on the seat records, two of which also list images in FlowerImageTable. Side and
 * slot numbers index the arrays directly, so the caller has to keep them in range. Writing a slot
 * does not touch the row's count or start; the caller sets those with the other functions.
 */
#include "table/seat_slots.h"

#include "client/client.h"
#include "table/state.h"

void SetSlot(Client& c, int side, int k, const TileSlot& slot) {
    c.table.custom[side].Slot[k] = slot;
}

void SetSlotState(Client& c, int side, int k, int16_t state) {
    c.table.custom[side].Slot[k].SlotState = state;
}

void SetSlotCode(Client& c, int side, int k, int16_t code) {
    c.table.custom[side].Slot[k].Code = code;
}

void SetSlotTile(Client& c, int side, int k, int16_t code, int16_t image) {
    TileSlot& slot = c.table.custom[side].Slot[k];
    slot.ImageIndex = image;
    slot.Code = code;
}

void AddToRow(Client& c, int side, int n) {
    SeatRecord& seat = c.table.custom[side];
    seat.ConcealedCount = static_cast<int16_t>(seat.ConcealedCount + n);
}

void SetConcealedCount(Client& c, int side, int n) {
    c.table.custom[side].ConcealedCount = static_cast<int16_t>(n);
}

void SetFirstConcealed(Client& c, int side, int first) {
    c.table.custom[side].FirstConcealed = static_cast<int16_t>(first);
}

void MoveMeldCursor(Client& c, int side, int n) {
    SeatRecord& seat = c.table.custom[side];
    seat.MeldCursor = static_cast<int16_t>(seat.MeldCursor + n);
}

void AddToFlowerArea(Client& c, int side, int16_t image) {
    TableState& t = c.table;
    SeatRecord& seat = t.custom[side];
    // The count before the increase is the place taken. An image that is not listed leaves its
    // place as it was: with a count of 2 and image -1, entry 2 is passed over and the next image
    // goes to 3.
    if (image >= 0 && seat.FlowerAreaCount >= 0 && seat.FlowerAreaCount < kFlowerPlaces)
        t.FlowerImageTable[side][seat.FlowerAreaCount] = image;
    ++seat.FlowerAreaCount;
}

void AddShownTile(Client& c, int side, int16_t image) {
    TableState& t = c.table;
    SeatRecord& seat = t.custom[side];
    // Shown tiles are listed from entry kFlowerPlaces on, behind the flowers, so neither list runs
    // into the other.
    if (image >= 0 && seat.ShownTileCount >= 0 && seat.ShownTileCount < kFlowerPlaces)
        t.FlowerImageTable[side][kFlowerPlaces + seat.ShownTileCount] = image;
    ++seat.ShownTileCount;
}
