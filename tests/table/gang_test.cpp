// Announced gangs of the other seats: the meld laid tile by tile from the front of the row, the
// fourth tile on the middle one, the flagged tiles that stay in the row, the added tile on its
// peng, and the hand's gang lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "hand_driver.h"
#include "platform/core/loop.h"
#include "platform/ui/controls.h"
#include "table/places.h"
#include "table/state.h"
#include "window/anigif/frame_strip.h"

namespace tabletest {
namespace {

class Gangs : public ::testing::TestWithParam<Scale> {
  protected:
    float S() const { return GetParam().s; }
    std::unique_ptr<Hand> Dealt() {
        auto h = std::make_unique<Hand>(GetParam().width, GetParam().height);
        h->StartHand(0);
        h->DealAll(0, kOwnHand);
        return h;
    }
    // A seat lets 5条 go: the own seat from its hand, another seat after its draw.
    static void DiscardFive(Hand& h, int discarder) {
        if (discarder == 0) {
            h.OwnDiscard(0x25);
        } else {
            h.Draw(discarder);
            h.Discard(discarder, 0x25);
        }
    }
};

// Where another seat's meld position n stands.
TablePlace MeldPlace(Hand& h, int side, int n, float s) {
    const SeatRecord& seat = h.seat(side);
    const float hx = seat.HandX, hy = seat.HandY, fn = static_cast<float>(n);
    const float w = h.table().TileWidth[side], ht = h.table().TileHeight[side];
    if (side == 1) return {hx - 5 * fn * s, hy + fn * (ht - 17 * s)};
    if (side == 2) return {hx - fn * w, hy};
    return {hx - 5 * fn * s - 10 * s, hy - fn * (ht - 17 * s)};
}

// Where a tile laid over a meld tile of a side column lies: at that tile's top, `by` across the
// column toward the middle of the table (right on the left column, left on the right one).
TablePlace AcrossColumn(const plat::Image& under, int side, float by) {
    return {under.Left() + (side == 1 ? by : -by), under.Top()};
}
// On a side column the tile lies just over the one under it, under the next tile of the column
// that lies over that one (the next one down on the left, the one below on the right), so that
// it covers no strip of the column but its own tile's.
void ExpectStackedOver(Hand& h, int side, const plat::Image& tile, const plat::Image& under,
                       const plat::Image* next) {
    if (side != 1 && side != 3) return;
    const auto& order = h.m().Pic1.Children();
    auto place = [&](const plat::Image& i) { return std::find(order.begin(), order.end(), &i); };
    EXPECT_EQ(place(tile), place(under) + 1) << "just over the tile it lies on";
    if (next) {
        EXPECT_LT(place(tile), place(*next)) << "under the tile that lies over its tile";
    }
}

TEST_P(Gangs, AGangOnADiscardOfAnotherSeat) {
    const float s = S();
    // Claimer, discarder, the discarder seen from the claimer (1 right, 2 across, 3 left) and
    // the flagged tiles among the gang's.
    const struct {
        int claimer, discarder, offset, flagged;
    } cases[] = {{1, 0, 1, 0}, {1, 3, 2, 0}, {1, 2, 3, 0}, {1, 0, 1, 1}, {2, 0, 2, 0}, {2, 1, 1, 2},
                 {3, 1, 2, 0}, {3, 0, 3, 1}, {1, 0, 1, 3}, {2, 0, 2, 3}, {3, 0, 3, 3}};
    for (const auto& k : cases) {
        SCOPED_TRACE("claimer " + std::to_string(k.claimer) + " discarder " +
                     std::to_string(k.discarder) + " flagged " + std::to_string(k.flagged));
        auto hp = Dealt();
        Hand& h = *hp;
        DiscardFive(h, k.discarder);
        const int side = k.claimer, b = k.flagged;
        SeatRecord& seat = h.seat(side);
        const int m = seat.MeldCursor, f = seat.FirstConcealed, c = seat.ConcealedCount;
        const int16_t discard = h.table().PendingDiscardImage;
        const TileSlot front[3] = {seat.Slot[f], seat.Slot[f + 1], seat.Slot[f + 2]};

        h.Claim(side, ClaimExposedGang, {0x25, 0x25, 0x25}, static_cast<uint8_t>(b));

        EXPECT_EQ(h.table().DiscarderOffset, k.offset);
        EXPECT_EQ(h.table().DrawFromFront, 0);
        EXPECT_EQ(h.table().DiscardTaken, -1);
        EXPECT_EQ(h.table().FlaggedTilesUsed[side], b);
        EXPECT_EQ(h.table().FullFlaggedGangs[side], 0);
        ASSERT_EQ(h.table().GangList.Count, 1);
        const GangRecord& entry = h.table().GangList.Entry[0];
        EXPECT_EQ(entry.Kind[side], 1);
        EXPECT_EQ(entry.Tile, 0x25);
        EXPECT_EQ(entry.DiscarderSide, k.discarder);
        EXPECT_EQ(seat.FirstConcealed, f + 3 - b);
        EXPECT_EQ(seat.ConcealedCount, c - 3 + b);
        const int grown = b < 3 ? 3 - b : side == 3 ? 0 : 1;
        EXPECT_EQ(seat.MeldCursor, m + grown);

        // The hand tiles of the meld, from the front of the row into slots M, M - 1, M - 2.
        const float w = h.table().TileWidth[side], ht = h.table().TileHeight[side];
        for (int i = 2; i >= b; --i) {
            const int slot = m - i;
            const TileSlot& from = front[i - b];
            EXPECT_EQ(seat.Slot[slot], from) << slot;
            const plat::Image& tile = h.tile(from.ImageIndex);
            const TablePlace at = MeldPlace(h, side, slot + 1, s);
            EXPECT_FLOAT_EQ(tile.Left(), at.left) << slot;
            EXPECT_FLOAT_EQ(tile.Top(), at.top) << slot;
            EXPECT_EQ(tile.Width(), w);
            EXPECT_EQ(tile.Height(), ht);
            const bool back = i == k.offset - 1 && k.offset != 2;
            EXPECT_EQ(tile.GetPicture().Source(),
                      h.picture(back ? LyingBack(side) : TilePicture(side, 0x25)))
                << slot;
        }
        // The discard lies on the middle (or first) meld tile, or takes a place of its own.
        const plat::Image& fourth = h.tile(discard);
        EXPECT_EQ(fourth.GetPicture().Source(),
                  h.picture(k.offset == 2 ? LyingBack(side) : TilePicture(side, 0x25)));
        EXPECT_EQ(fourth.Width(), w);
        TablePlace at{};
        if (b == 3) {
            at = MeldPlace(h, side, m - 1, s);
        } else if (side == 2) {
            at = {seat.HandX - (b == 2 ? m - 1 : m) * w, seat.HandY - 18 * s};
        } else {
            // On the side columns across the column from its tile, clear of the tile before.
            const plat::Image& under = h.tile(seat.Slot[b == 2 ? m - 2 : m - 1].ImageIndex);
            at = AcrossColumn(under, side, 18 * s);
            // The next tile: slot M down the left column, M - 2 up the right one, when laid.
            const bool laid = side == 1 ? b == 0 : b <= 1;
            const plat::Image* next =
                laid ? &h.tile(seat.Slot[side == 1 ? m : m - 2].ImageIndex) : nullptr;
            ExpectStackedOver(h, side, fourth, under, next);
        }
        EXPECT_FLOAT_EQ(fourth.Left(), at.left);
        EXPECT_FLOAT_EQ(fourth.Top(), at.top);
    }
}

TEST_P(Gangs, AConcealedGangOfAnotherSeatAndItsTileAfterTheWin) {
    const float s = S();
    for (int side = 1; side <= 3; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        auto hp = Dealt();
        Hand& h = *hp;
        SeatRecord& seat = h.seat(side);
        h.Draw(side);
        const int m = seat.MeldCursor, f = seat.FirstConcealed, c = seat.ConcealedCount;
        const int16_t last = seat.Slot[f + c - 1].ImageIndex;
        const int16_t front[3] = {seat.Slot[f].ImageIndex, seat.Slot[f + 1].ImageIndex,
                                  seat.Slot[f + 2].ImageIndex};

        h.Claim(side, ClaimConcealedGang, {0x16, 0x16, 0x16});

        EXPECT_EQ(seat.ConcealedCount, c - 4);
        EXPECT_EQ(seat.FirstConcealed, f + 3);
        EXPECT_EQ(seat.MeldCursor, m + 3);
        EXPECT_EQ(h.table().PendingDiscardImage, last);
        EXPECT_EQ(h.table().DrawFromFront, 0);
        ASSERT_EQ(h.table().HiddenGangCount, 1);
        EXPECT_EQ(h.table().HiddenGangImages[0], last);
        EXPECT_EQ(h.table().HiddenGangTiles[0], 0x16);
        EXPECT_EQ(h.table().HiddenGangSides[0], side);
        EXPECT_EQ(h.table().GangList.Entry[0].Kind[side], 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(h.tile(front[i]).GetPicture().Source(), h.picture(LyingBack(side))) << i;
        const plat::Image& middle = h.tile(seat.Slot[m - 1].ImageIndex);
        const plat::Image& fourth = h.tile(last);
        EXPECT_EQ(fourth.GetPicture().Source(), h.picture(TilePicture(side, 0x16)));
        if (side == 2) {
            EXPECT_FLOAT_EQ(fourth.Left(), seat.HandX - m * h.table().TileWidth[2]);
            EXPECT_FLOAT_EQ(fourth.Top(), seat.HandY - 18 * s);
        } else {
            const TablePlace at = AcrossColumn(middle, side, 18 * s);
            EXPECT_FLOAT_EQ(fourth.Left(), at.left);
            EXPECT_FLOAT_EQ(fourth.Top(), at.top);
            ExpectStackedOver(h, side, fourth, middle,
                              &h.tile(seat.Slot[side == 1 ? m : m - 2].ImageIndex));
        }
    }
}

TEST_P(Gangs, FourFlaggedTilesMoveNoTileIntoAMeld) {
    const float s = S();
    for (int16_t action : {ClaimExposedGang, ClaimConcealedGang}) {
        for (int side = 1; side <= 3; ++side) {
            for (int flagged : {4, 9}) {
                SCOPED_TRACE("action " + std::to_string(action) + " side " + std::to_string(side) +
                             " flagged " + std::to_string(flagged));
                auto hp = Dealt();
                Hand& h = *hp;
                DiscardFive(h, (side + 1) % 4);
                SeatRecord& seat = h.seat(side);
                const SeatRecord before = seat;
                const int f = seat.FirstConcealed, last = f + seat.ConcealedCount - 1;
                std::vector<TablePlace> row;
                for (int k = f; k <= last; ++k) {
                    const plat::Image& tile = h.tile(seat.Slot[k].ImageIndex);
                    row.push_back({tile.Left(), tile.Top()});
                }

                h.Claim(side, action, {0x25, 0x25, 0x25}, static_cast<uint8_t>(flagged));

                // Above four counts as four for the flags, not as a gang of four flagged tiles.
                EXPECT_EQ(h.table().FullFlaggedGangs[side], flagged == 4 ? 1 : 0);
                EXPECT_EQ(h.table().FlaggedTilesUsed[side], 4);
                EXPECT_EQ(h.table().GangList.Count, 1);
                EXPECT_EQ(seat.Slot, before.Slot);
                EXPECT_EQ(seat.MeldCursor, before.MeldCursor);
                EXPECT_EQ(seat.ConcealedCount, before.ConcealedCount);
                EXPECT_EQ(h.table().HiddenGangCount, action == ClaimConcealedGang ? 1 : 0);
                const plat::Image& end = h.tile(seat.Slot[last].ImageIndex);
                if (side == 2) {
                    EXPECT_FLOAT_EQ(end.Left(),
                                    h.tile(seat.Slot[f].ImageIndex).Left() + end.Width());
                    continue;
                }
                const float dir = side == 1 ? -1.0f : 1.0f;
                for (int k = f; k <= last; ++k) {
                    const plat::Image& tile = h.tile(seat.Slot[k].ImageIndex);
                    const float lift = k == last ? 10 * s : 0;
                    const TablePlace& was = row[static_cast<size_t>(k - f)];
                    EXPECT_FLOAT_EQ(tile.Left(), was.left - 5 * s) << k;
                    EXPECT_FLOAT_EQ(tile.Top(), was.top + dir * (lift + 17.5f * s)) << k;
                }
            }
        }
    }
}

TEST_P(Gangs, AnAddedGangOfAnotherSeat) {
    const float s = S();
    for (int side = 1; side <= 3; ++side) {
        for (int flagged : {0, 2, 7}) {
            SCOPED_TRACE("side " + std::to_string(side) + " flagged " + std::to_string(flagged));
            auto hp = Dealt();
            Hand& h = *hp;
            const int discarder = (side + 1) % 4;
            DiscardFive(h, discarder);
            h.Claim(side, ClaimPeng, {0x25, 0x25, 0x25});
            SeatRecord& seat = h.seat(side);
            const int peng = seat.MeldCursor - 5;
            h.Discard(side, 0x11);
            h.Draw((side + 3) % 4);
            h.Draw(side);
            const int m = seat.MeldCursor, f = seat.FirstConcealed, c = seat.ConcealedCount;
            const int16_t last = seat.Slot[f + c - 1].ImageIndex;
            const plat::Image& tile = h.tile(last);
            const TablePlace was{tile.Left(), tile.Top()};

            h.Claim(side, ClaimAddedGang, {0x25, 0x25, 0x25}, static_cast<uint8_t>(flagged));

            EXPECT_EQ(h.table().DrawFromFront, 0);
            EXPECT_EQ(h.table().FlaggedTilesUsed[side], std::min(flagged, 4));
            ASSERT_EQ(h.table().GangList.Count, 1);
            EXPECT_EQ(h.table().GangList.Entry[0].Kind[side], 2);
            EXPECT_EQ(h.table().GangList.Entry[0].DiscarderSide, discarder);
            EXPECT_EQ(seat.MeldCursor, m);
            EXPECT_EQ(seat.FirstConcealed, f);
            if (flagged != 0) {
                EXPECT_EQ(seat.ConcealedCount, c);
                const float dl = side == 2 ? 10 * s : 0;
                const float dt = side == 1 ? -10 * s : side == 3 ? 10 * s : 0;
                EXPECT_FLOAT_EQ(tile.Left(), was.left + dl);
                EXPECT_FLOAT_EQ(tile.Top(), was.top + dt);
                continue;
            }
            EXPECT_EQ(seat.ConcealedCount, c - 1);
            EXPECT_EQ(seat.Slot[m - 2].ImageIndex, last);
            EXPECT_EQ(h.table().PendingDiscardImage, last);
            EXPECT_EQ(h.table().PendingDiscard, 0x25);
            EXPECT_TRUE(tile.Visible());
            EXPECT_EQ(tile.Width(), h.table().TileWidth[side]);
            const plat::Image& middle = h.tile(seat.Slot[peng + 1].ImageIndex);
            EXPECT_EQ(tile.GetPicture().Source(), middle.GetPicture().Source());
            // Over the peng's middle tile: 18 above the top row, 17 across a side column.
            const int n = peng + 2;
            const TablePlace at =
                side == 2 ? TablePlace{static_cast<float>(seat.HandX - n * h.table().TileWidth[2]),
                                       seat.HandY - 18 * s}
                          : AcrossColumn(middle, side, 17 * s);
            EXPECT_FLOAT_EQ(tile.Left(), at.left);
            EXPECT_FLOAT_EQ(tile.Top(), at.top);
            ExpectStackedOver(h, side, tile, middle,
                              &h.tile(seat.Slot[side == 1 ? peng + 2 : peng].ImageIndex));
        }
    }
}

TEST_P(Gangs, AnAddedGangOfATileInNoPeng) {
    auto hp = Dealt();
    Hand& h = *hp;
    h.Draw(3);
    SeatRecord& seat = h.seat(3);
    const int f = seat.FirstConcealed, c = seat.ConcealedCount;
    const int16_t last = seat.Slot[f + c - 1].ImageIndex;
    const TablePlace was{h.tile(last).Left(), h.tile(last).Top()};
    h.table().GangList.Entry[0].DiscarderSide = 2;

    h.Claim(3, ClaimAddedGang, {0x33, 0x33, 0x33});

    EXPECT_EQ(seat.ConcealedCount, c - 1);
    EXPECT_TRUE(h.tile(last).Visible());
    EXPECT_FLOAT_EQ(h.tile(last).Left(), was.left);
    EXPECT_FLOAT_EQ(h.tile(last).Top(), was.top);
    EXPECT_EQ(h.tile(last).Width(), h.table().TileWidth[3]);
    EXPECT_EQ(h.table().GangList.Entry[0].DiscarderSide, 2) << "left as it was";
}

TEST_P(Gangs, TheListsOfAHandHoldSixteenEntries) {
    auto hp = Dealt();
    Hand& h = *hp;
    // Seventeen concealed gangs of four flagged tiles move nothing, so they can all be announced.
    for (int n = 0; n < 17; ++n)
        h.Claim(1 + n % 3, ClaimConcealedGang, {0x16, 0x16, 0x16}, 4);
    EXPECT_EQ(h.table().GangList.Count, 16);
    EXPECT_EQ(h.table().HiddenGangCount, 16);
    EXPECT_FALSE(h.t.Ended());
}

INSTANTIATE_TEST_SUITE_P(Scales, Gangs, ::testing::ValuesIn(kScales), ScaleName);

}  // namespace
}  // namespace tabletest
