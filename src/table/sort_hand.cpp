/*
 * Puts a side's concealed row into display order by exchanging tile codes between slots, then
 * redraws the images those slots already own. FirstConcealed and the codes must be set before the
 * call, and count must keep the row inside the seat's slots.
 */
#include "table/sort_hand.h"

#include <utility>

#include "client/client.h"
#include "platform/core/checked_array.h"
#include "platform/core/errors.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "table/tile_model.h"

namespace {

int Suit(int16_t code) {
    return (code / 16) & 15;
}
int Rank(int16_t code) {
    return code & 15;
}

// Whether the code in slot i must change places with the code in slot j (j after i).
bool OutOfOrder(int16_t atI, int16_t atJ) {
    // A larger suit nibble goes first, so 0x81 stands before 0x45 and flowers, with suit 0, come
    // last; within a suit 0x42 stands before 0x45.
    if (Suit(atI) != Suit(atJ)) return Suit(atI) < Suit(atJ);
    return Rank(atI) > Rank(atJ);
}

}  // namespace

void SortHand(Client& c, int side, int16_t count) {
    plat::CheckIndex(side, 0, 3, "view side");
    SeatRecord& seat = c.table.custom[side];
    const int first = seat.FirstConcealed;
    const int last = first + count - 1;

    plat::CheckedArray<int16_t, kSeatSlots> before{};
    if (side == 0)
        for (int i = first; i <= last; ++i)
            before[i] = seat.Slot[i].Code;

    for (int i = first; i < last; ++i)
        for (int j = i + 1; j <= last; ++j)
            if (OutOfOrder(seat.Slot[i].Code, seat.Slot[j].Code))
                std::swap(seat.Slot[i].Code, seat.Slot[j].Code);

    // Until the special tile is known, own slots are redrawn even when their code stayed.
    const bool keepUnchanged = side == 0 && c.hand.SpecialTile > 0;
    for (int i = first; i <= last; ++i) {
        const TileSlot& slot = seat.Slot[i];
        if (keepUnchanged && slot.Code == before[i]) continue;
        SetTilePicture(c, slot.ImageIndex, TilePicture(side == 0 ? 4 : side, slot.Code));
    }
}
