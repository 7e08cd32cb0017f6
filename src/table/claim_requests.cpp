/*
 * Builds the own seat's claims and sends them to the server. Each meld request copies tiles into
 * the next meld's slots and marks them there, then sends the action with a tile word; the row's
 * bounds and the meld cursor stay as they are until the claim is announced. ChooseGang searches
 * the hand for the gangs the offer allows, sends a lone one directly and otherwise stores the
 * slots in GangOptions and shows them as pictures.
 */
#include "table/claim_requests.h"

#include "client/client.h"
#include "connection/flags.h"
#include "connection/lobby_link.h"
#include "connection/packet.h"
#include "connection/seat_bits.h"
#include "connection/state.h"
#include "connection/tick_counts.h"
#include "table/claim_count.h"
#include "table/countdown.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "table/turn_state.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace {

// The choice pictures there are: options found beyond them are not offered.
constexpr int kChoicePictures = 5;

// Keeps the low twelve bits and sets the top four to 2, so 0x0035 becomes 0x2035.
int16_t TileWord(int16_t code) {
    return static_cast<int16_t>((code & 0x0FFF) | 0x2000);
}

// Copies own slots s, s + 1, s + 2 into the next meld's slots with a meld state.
void StageThree(SeatRecord& own, int16_t s, int16_t state) {
    // The cursor names the last of the meld's three slots: cursor 3 fills slots 1 to 3. Copying
    // upward is right for overlapping slots as long as the meld starts no higher than s, since
    // each source is read before it is overwritten.
    const int m = own.MeldCursor;
    for (int k = 0; k < 3; ++k) {
        own.Slot[m - 2 + k] = own.Slot[s + k];
        own.Slot[m - 2 + k].SlotState = state;
    }
}

enum class GangKind { None, Added, Exposed, Concealed };

}  // namespace

// The action goes in value 0 and the same tile word in the other three.
void SendClaim(Client& c, int16_t action, int16_t word) {
    MessageRecord claim;
    claim.cmd = CmdClaim;
    claim.seat = c.table.custom[0].SeatBit;
    claim.value[0] = action;
    for (int k = 1; k <= 3; ++k)
        claim.value[k] = word;
    SendClaimCommand(c, claim);
}

void RequestPeng(Client& c, uint8_t tile) {
    TableState& t = c.table;
    SeatRecord& own = t.custom[0];
    const int m = own.MeldCursor;
    int first = 0;
    for (int i = own.FirstConcealed; i < own.FirstConcealed + own.ConcealedCount; ++i) {
        if (own.Slot[i].Code == tile) {
            first = i;
            break;
        }
    }
    own.Slot[m - 2] = own.Slot[first];
    // The second tile is taken from the slot after the first match, so equal tiles must stand side
    // by side in the row.
    own.Slot[m - 1] = own.Slot[first + 1];
    own.Slot[m - 2].SlotState = own.Slot[m - 1].SlotState = SlotPeng;
    // The claimed discard brings its own image, which becomes the meld's third tile.
    own.Slot[m] = TileSlot{SlotPeng, tile, t.PendingDiscardImage};
    // Two of the meld's tiles come from the row.
    t.ClaimFlaggedCount = 2;
    SendClaim(c, ClaimPeng, TileWord(own.Slot[m - 2].Code));
    c.turn.ClaimSent = On;
}

void RequestExposedGang(Client& c, int16_t slot) {
    TableState& t = c.table;
    // Only the three tiles from the hand are staged; the fourth is the pending discard, which
    // travels as the tile word.
    StageThree(t.custom[0], slot, SlotExposedGang);
    t.ClaimFlaggedCount = 0;
    SendClaim(c, ClaimExposedGang, TileWord(t.PendingDiscard));
    c.turn.ClaimSent = On;
}

void RequestConcealedGang(Client& c, int16_t slot) {
    TableState& t = c.table;
    SeatRecord& own = t.custom[0];
    StageThree(own, slot, SlotConcealedGang);
    t.ClaimFlaggedCount = 0;
    // The slot can still be read after staging: if the copy overlapped it, it now holds another of
    // the four equal tiles.
    SendClaim(c, ClaimConcealedGang, TileWord(own.Slot[slot].Code));
    c.turn.ClaimSent = On;
}

void RequestAddedGang(Client& c, int16_t slot) {
    TableState& t = c.table;
    SeatRecord& own = t.custom[0];
    const int m = own.MeldCursor;
    // Only the joining tile is staged, in the first of the next meld's slots; the peng it belongs
    // to is not touched here.
    own.Slot[m - 2] = own.Slot[slot];
    own.Slot[m - 2].SlotState = SlotAddedGang;
    SendClaim(c, ClaimAddedGang, TileWord(own.Slot[m - 2].Code));
    c.turn.ClaimSent = On;
}

void RequestHu(Client& c) {
    SendClaim(c, ClaimHu, 0);
}

void ChooseGang(Client& c) {
    RunGuarded(c, "ChooseGang", [&] {
        TableState& t = c.table;
        MainForm& m = c.main;
        SeatRecord& own = t.custom[0];
        const int fc = own.FirstConcealed, cc = own.ConcealedCount;
        const int offered = c.turn.AllowedActions & 0xFF;
        int n = 0;
        GangKind first = GangKind::None;
        // Records a candidate in the order found and loads its picture; once five are held, later
        // ones are dropped.
        auto option = [&](int slot, GangKind kind) {
            if (n >= kChoicePictures) return;
            t.GangOptions[n] = static_cast<int16_t>(slot);
            const int code = own.Slot[slot].Code;
            const int suit = (code / 16) & 15, rank = code & 15;
            // Each suit takes nine pictures from 144 on: BitIndex 1 and rank 3 give 144 + 9 + 2 =
            // 155. An index outside the table loads no picture, but the option still counts.
            const int picture = 144 + 9 * BitIndex(static_cast<uint8_t>(suit)) + rank - 1;
            if (picture >= 0 && picture < static_cast<int>(c.win.TilePictureTable.size()))
                LoadGifResource(c, c.win.TilePictureTable[picture], "GIF", m.Gang[n]);
            if (n == 0) first = kind;
            ++n;
        };

        if (offered & ClaimAddedGang) {
            // One slot of every three meets each peng, whether the melds start at slot 1 or, on
            // a restored table, at slot 3; the last peng lies just below the next meld's slots.
            for (int i = 1; i <= own.MeldCursor - 3 && i < kSeatSlots; i += 3) {
                if (own.Slot[i].SlotState != SlotPeng) continue;
                const int16_t code = own.Slot[i].Code;
                for (int j = fc; j < fc + cc; ++j) {
                    // With JustPenged on, only the peng of that same tile may be extended; with it
                    // at 0, any peng may.
                    const bool mayJoin =
                        t.JustPenged == 0 ||
                        (t.JustPenged == On && (code & 0xFF) == (t.JustPengedTile & 0xFF));
                    if (own.Slot[j].Code == code && mayJoin) {
                        option(j, GangKind::Added);
                        break;
                    }
                }
            }
        }
        if (offered & ClaimExposedGang) {
            // The bound keeps i + 2 inside the row: first slot 4 and 11 tiles end the search at
            // 12, which reads slot 14, the last. Comparing only the two ends relies on equal tiles
            // standing together.
            for (int i = fc; i <= fc + cc - 3; ++i) {
                if (own.Slot[i].Code == own.Slot[i + 2].Code &&
                    own.Slot[i].Code == t.PendingDiscard) {
                    option(i, GangKind::Exposed);
                    break;
                }
            }
        }
        if (offered & ClaimConcealedGang) {
            // Goes on after a match, since a hand can hold several sets of four; the special tile
            // never forms one.
            for (int i = fc; i <= fc + cc - 4; ++i) {
                if (own.Slot[i].Code == own.Slot[i + 3].Code &&
                    own.Slot[i].Code != c.hand.SpecialTile)
                    option(i, GangKind::Concealed);
            }
        }

        // With one option there is nothing to choose, so its request goes out without pictures.
        if (n == 1) {
            const int16_t slot = t.GangOptions[0];
            if (first == GangKind::Added) RequestAddedGang(c, slot);
            if (first == GangKind::Exposed) RequestExposedGang(c, slot);
            if (first == GangKind::Concealed) RequestConcealedGang(c, slot);
            return;
        }
        for (int b : {0, 1, 3, 4, 2})
            m.Operation[b].SetVisible(false);
        for (int k = 0; k < n; ++k) {
            plat::Image& choice = m.Gang[k];
            choice.SetHeight(0.8f * t.TileHeight[0]);
            choice.SetWidth(0.8f * t.TileWidth[0]);
            // Pictures stack upward by 0.8 of their height, so each overlaps the one below by a
            // fifth: a tile height of 100 gives pictures of 80 in steps of 64. The height must be
            // set before this line.
            choice.SetTop(m.Operation[0].Top() - static_cast<float>(k) * 0.8f * choice.Height());
            choice.SetLeft(m.Operation[3].Left());
            choice.SetVisible(true);
            choice.ZOrder(0);
            choice.SetEnabled(true);
        }
        // The choice gets half the usual time, so 15 gives 7; Gang_Click stops this countdown.
        c.turn.ActionCountdown = static_cast<int16_t>(c.turn.CountdownDefault / 2);
        RestartSlot(c, SlotActionCountdown);
        ShowCountdownClock(c);
    });
}
