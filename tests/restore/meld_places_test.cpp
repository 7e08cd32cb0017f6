// The places of a restored table's melds and of the claims that follow them, on every side at
// both screen scales: a restored peng, gang and concealed gang, then a peng of a discard and an
// added gang onto the restored peng, as a player's client makes them and as a spectator's. Every
// place is worked out here from the tables that give it: the restore's, the live claims' and
// the spectator's meld rows; an added tile lies on the middle tile of its peng. No meld lies over
// another, nor over the flowers laid out before it, restored or replaced.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "packets.h"
#include "platform/ui/controls.h"
#include "restore/restore_fixture.h"
#include "restore/state.h"
#include "support/scene.h"
#include "support/seating.h"
#include "table/state.h"
#include "window/main_form.h"
#include "window/state.h"

namespace restoretest {
namespace {

using test::SceneItem;

// The restored melds, sorted as the restore lays them: a peng of 3 筒, a gang of 5 万, a
// concealed gang of 7 条 (a snapshot tells the gangs apart from neither); the seat holds a pair
// of 东 for the peng to come and a 3 筒 for the added gang.
constexpr int16_t kPengTile = 0x83, kGangTile = 0x45, kConcealedTile = 0x27, kPairTile = 0x11;
const std::vector<int16_t> kOpen = {kPengTile,      kPengTile,      kPengTile,     kGangTile,
                                    kGangTile,      kGangTile,      kGangTile,     kConcealedTile,
                                    kConcealedTile, kConcealedTile, kConcealedTile};
const std::vector<int16_t> kOwnMeldHand = {kPairTile, kPairTile, 0x13, 0x14};
// The row beside those three melds starts at place 4 + 3 × 3, as a row beside them in play.
constexpr int kMeldRowPlace = 13;

// The own seat (bit 4) and the others: bob left, alice across, carol right.
constexpr uint8_t kOwnBit = 4;

class MeldPlaces : public ::testing::TestWithParam<std::tuple<Scale, bool>>,
                   public test::TableClient {
  protected:
    MeldPlaces()
        : TableClient(watching()
                          ? WatcherOptions(std::get<0>(GetParam()))
                          : test::TableOptions{.stage = test::Stage::Welcomed,
                                               .screenWidth = std::get<0>(GetParam()).width,
                                               .screenHeight = std::get<0>(GetParam()).height}) {}
    void SetUp() override {
        ASSERT_TRUE(connected);
        if (!watching()) test::seated::SeatTable(*this);
    }

    // Every seat restored with the same open tiles, the own seat with its tiles (a spectator's
    // as many hidden ones), the others with `concealed` hidden ones, each with one discard. The
    // images the restore lays for each seat are kept by side.
    void RestoreEverySeat(const std::vector<int16_t>& open, const std::vector<int16_t>& ownHand,
                          int concealed) {
        Dispatch(TableReset(kOwnBit, {3, 4, 0, 0}));
        if (watching())
            for (int i = 0; i < 4; ++i)
                Dispatch(WatchedPlayerInfo(static_cast<uint8_t>(1 << i), kOwnBit));
        for (int side = 0; side < 4; ++side) {
            // The series takes its images from the wall front it started at.
            const int front = c().table.WallFront, from = c().restore.RestoreWallCounter;
            const std::vector<int16_t> hand =
                side != 0 ? Hidden(concealed)
                          : (watching() ? Hidden(static_cast<int>(ownHand.size())) : ownHand);
            Dispatch(Snapshot(kSide[side], {.drawn = 80, .back = watching() ? 143 : 141},
                              {open, hand, 1}));
            restored[side].clear();
            for (int n = from; n < c().restore.RestoreWallCounter; ++n)
                restored[side].push_back(static_cast<int16_t>((front + n) % kWallImages));
        }
        ASSERT_TRUE(c().restore.TableLive);
    }

    static bool watching() { return std::get<1>(GetParam()); }
    RowScale rs() { return {c().win.ScreenScaleX, c().win.ScreenScaleY}; }
    const SeatRecord& seat(int side) { return c().table.custom[side]; }
    SceneItem TileOf(int side, int slot) {
        return test::TileScene(c())[static_cast<size_t>(seat(side).Slot[slot].ImageIndex)];
    }

    // An own turn offering claims (ClaimAction bits), as command 6 brings it: the own seat bit 4
    // is the practice table's seat 2.
    void OfferOwn(int16_t actions) {
        Dispatch(practice::Turn(2, static_cast<practice::ActionMask>(actions), 30));
    }
    // The own request goes out (a tick apart), then the server announces it.
    void OwnClaims(int button, int16_t action, int16_t tile) {
        const size_t before = Sent(CmdClaim).size();
        m().Operation[button].FireClick();
        AdvanceTicks(2);
        ASSERT_EQ(Sent(CmdClaim).size(), before + 1);
        EXPECT_EQ(Sent(CmdClaim).back().rec.value[0], action);
        Claim(0, action, tile);
    }
    void Claim(int side, int16_t action, int16_t tile) {
        Dispatch(test::Cmd(CmdClaim).Seat(kSide[side]).Values({action, tile, tile, tile}));
    }

    // The seat before `side` discards a 东, which `side` pengs: a player's own seat with its claim
    // buttons, another seat, or the watched one, as the server announces it. The meld's tiles lie
    // next to the restored melds, where the claims' table puts the same meld in play.
    void PengOfTheSeatBefore(int side) {
        const int before = (side + 1) % 4;
        Dispatch(test::Cmd(CmdDrawTile).Seat(kSide[before]));
        Dispatch(test::Cmd(CmdDiscard).Seat(kSide[before]).Values({0, 0, 0, kPairTile}));
        const int cursor = seat(side).MeldCursor;
        if (side == 0 && !watching()) {
            OfferOwn(ClaimPeng | ClaimPass);
            OwnClaims(1, ClaimPeng, kPairTile);
        } else {
            Claim(side, ClaimPeng, kPairTile);
        }
        ASSERT_FALSE(Ended());
        ASSERT_EQ(seat(side).MeldCursor, cursor + 3);
        for (int slot = cursor - 2; slot <= cursor; ++slot)
            ExpectClaimedAt(side, slot);
    }
    // A restored meld tile where the restore's table puts it, at the restored meld size.
    void ExpectRestoredAt(int side, int slot) {
        const SceneItem tile = TileOf(side, slot);
        const TablePlace at = RestoredMeldAt(side, slot, seat(side), rs());
        EXPECT_FLOAT_EQ(tile.left, at.left) << tile;
        EXPECT_FLOAT_EQ(tile.top, at.top) << tile;
        EXPECT_EQ(tile.width, rs().Width(kOpenRowSize[side][0])) << tile;
        EXPECT_EQ(tile.height, rs().Height(kOpenRowSize[side][1])) << tile;
        EXPECT_TRUE(tile.visible) << tile;
    }
    // A claimed meld tile on the restored table where the live claims' and the spectator's table
    // put it in play: the restored slots run ahead of their places.
    void ExpectClaimedAt(int side, int slot) {
        const SceneItem tile = TileOf(side, slot);
        const TablePlace at =
            ClaimedMeldAt(side, slot - kRestoredSlotsAhead, seat(side), rs(), watching());
        const auto& size = watching() ? kOpenRowSize : kLiveMeldSize;
        EXPECT_NEAR(tile.left, at.left, 0.01) << tile;
        EXPECT_NEAR(tile.top, at.top, 0.01) << tile;
        EXPECT_EQ(tile.width, rs().Width(size[side][0])) << tile;
        EXPECT_EQ(tile.height, rs().Height(size[side][1])) << tile;
        EXPECT_TRUE(tile.visible) << tile;
    }
    // Tile i of a side's concealed row at row place `first` + i; the tile just drawn set apart
    // `apart` pixels to the right.
    void ExpectRowAt(int side, int i, int first, float apart = 0) {
        const SceneItem tile = TileOf(side, seat(side).FirstConcealed + i);
        const TablePlace at = HandRowAt(side, first + i, seat(side), rs());
        EXPECT_FLOAT_EQ(tile.left, at.left + apart) << tile;
        EXPECT_FLOAT_EQ(tile.top, at.top) << tile;
        EXPECT_EQ(tile.width, rs().Width(kHandSize[side][0])) << tile;
        EXPECT_EQ(tile.height, rs().Height(kHandSize[side][1])) << tile;
        EXPECT_TRUE(tile.visible) << tile;
    }

    // Where a tile laid over the meld tile of a slot lies: over the own and the top row `rows`
    // pixels above the row, keeping the tile's left; over the side columns keeping the tile's top,
    // `across` pixels across the column toward the middle of the table.
    float OverLeft(int side, int slot, float across) {
        const float left = TileOf(side, slot).left;
        return side == 1 ? left + across : side == 3 ? left - across : left;
    }
    float OverTop(int side, int slot, float rows) {
        return side == 0 || side == 2 ? seat(side).HandY - rows : TileOf(side, slot).top;
    }

    // The images the restore laid, by side.
    std::array<std::vector<int16_t>, 4> restored;
};

TEST_P(MeldPlaces, ARestoredRowAndTheClaimsAfterItLieApartEachWhereItsTablePutsIt) {
    RestoreEverySeat(kOpen, kOwnMeldHand, 4);
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        // The restored melds from the first meld slot: the peng, the gang with its fourth tile
        // on its middle one and the concealed gang's three, its fourth tile in the slot after
        // them; the next meld's slots follow.
        const int first = side == 0 ? 3 : 4;
        for (int slot = first; slot < first + 9; ++slot)
            ExpectRestoredAt(side, slot);
        // The restore takes its images in turn: the gang's fourth is the one after its third.
        const int16_t gangFourth =
            static_cast<int16_t>((seat(side).Slot[first + 5].ImageIndex + 1) % kWallImages);
        // On the own and the top row 17 pixels over the row, as the row's middle tile's top; on
        // the side columns 17 pixels across the column from its middle tile, toward the middle of
        // the table.
        auto expectOver = [&](const SceneItem& fourth, int middle) {
            EXPECT_FLOAT_EQ(fourth.left, OverLeft(side, middle, 17)) << fourth;
            EXPECT_FLOAT_EQ(fourth.top, OverTop(side, middle, 17)) << fourth;
            EXPECT_TRUE(fourth.visible) << fourth;
        };
        expectOver(test::TileScene(c())[static_cast<size_t>(gangFourth)], first + 4);
        const SceneItem lastFourth = TileOf(side, first + 9);
        expectOver(lastFourth, first + 7);
        EXPECT_EQ(seat(side).MeldCursor, first + 11);
        EXPECT_EQ(seat(side).FirstConcealed, first + 11 + (side == 0 ? 1 : 0));
        const std::vector<LaidOver> fourths = {{gangFourth, first + 4},
                                               {static_cast<int16_t>(lastFourth.index), first + 7}};
        ExpectMeldsApart(c(), side, fourths);

        ASSERT_NO_FATAL_FAILURE(PengOfTheSeatBefore(side));
        // The restored melds stay where they were, and no meld lies over another.
        for (int slot = first; slot < first + 9; ++slot)
            ExpectRestoredAt(side, slot);
        ExpectMeldsApart(c(), side, fourths);
        // The claimer's row, three places on: a player's own row closes up behind the meld;
        // another row keeps its places but for the tile the meld left last, which a player's
        // table sets apart past them: on the top row 1.3 meld tiles past its place, on the side
        // columns 5 pixels left of the tile before and 0.65 of a meld tile below or above it.
        const SeatRecord& row = seat(side);
        const int rowFirst = kMeldRowPlace + 3, n = row.ConcealedCount;
        const bool closesUp = side == 0 && !watching();
        for (int i = 0; i < n - (closesUp ? 0 : 1); ++i)
            ExpectRowAt(side, i, rowFirst);
        if (side != 0 && !watching()) {
            const SceneItem last = TileOf(side, row.FirstConcealed + n - 1);
            const SceneItem prev = TileOf(side, row.FirstConcealed + n - 2);
            const float w = rs().Width(kLiveMeldSize[side][0]);
            if (side == 2) {
                EXPECT_FLOAT_EQ(last.left, row.HandX - w * (rowFirst + n - 1 + 1.3f)) << last;
            } else {
                EXPECT_FLOAT_EQ(last.left, prev.left - 5 * rs().sx) << last;
                EXPECT_FLOAT_EQ(last.top, prev.top + (side == 1 ? 1 : -1) * 1.3f * w * 0.5f)
                    << last;
            }
        }

        // The seat's discard after the peng; the 3 筒 it draws at its next turn is added to the
        // restored peng: over its middle tile, 18 pixels above the row on the own and the top
        // seat, 17 across the column from that tile on the side columns, as on a peng made in
        // play; it covers none of the meld's other tiles further than they cover each other.
        if (side == 0 && !watching()) {
            OfferOwn(0);
            const SeatRecord& own = seat(0);
            const int last = own.FirstConcealed + own.ConcealedCount - 1;
            ASSERT_EQ(own.Slot[last].Code, 0x14);
            m().MJ_Image[own.Slot[last].ImageIndex].FireMouseDown(plat::kLeftButton, 0, 0, 0);
            AdvanceTicks(2);
            ASSERT_EQ(Sent(CmdDiscard).back().rec.value[3] & 0xFF, 0x14);
            Dispatch(test::Cmd(CmdDiscard).Seat(kOwnBit).Values({0, 0, 0, 0x14}));
            Dispatch(test::Cmd(CmdDrawTile).Seat(kOwnBit).Values({0, 0, 0, kPengTile}));
            OfferOwn(ClaimAddedGang | ClaimPass);
            OwnClaims(2, ClaimAddedGang, kPengTile);
        } else {
            Dispatch(test::Cmd(CmdDiscard).Seat(kSide[side]).Values({0, 0, 0, 0x14}));
            Dispatch(test::Cmd(CmdDrawTile).Seat(kSide[side]));
            Claim(side, ClaimAddedGang, kPengTile);
        }
        ASSERT_FALSE(Ended());
        const SceneItem added = test::TileScene(c())[static_cast<size_t>(
            watching() ? seat(side).Slot[seat(side).MeldCursor - 2].ImageIndex
                       : c().table.PendingDiscardImage)];
        EXPECT_FLOAT_EQ(added.left, OverLeft(side, first + 1, 17 * rs().sx)) << added;
        EXPECT_FLOAT_EQ(added.top, OverTop(side, first + 1, 18 * rs().sy)) << added;
        EXPECT_TRUE(added.visible) << added;
        EXPECT_EQ(added.picture, test::TilePictureLabel(c(), TilePicture(side, kPengTile)));
        // The restored gangs' fourth tiles have stayed on their middle ones.
        expectOver(test::TileScene(c())[static_cast<size_t>(gangFourth)], first + 4);
        expectOver(test::TileScene(c())[static_cast<size_t>(lastFourth.index)], first + 7);
        std::vector<LaidOver> laid = fourths;
        laid.push_back({static_cast<int16_t>(added.index), first + 1});
        ExpectMeldsApart(c(), side, laid);
    }
}

// Every seat restored with two 中 laid as flowers, a peng of 3 筒 and a gang of 5 万 (sorted last,
// its fourth tile keeps a slot), and its concealed row: the own seat at its turn with eight
// tiles, the others with seven.
const std::vector<int16_t> kRowOpen = {kRedDragon, kPengTile, kPengTile, kPengTile, kRedDragon,
                                       kGangTile,  kGangTile, kGangTile, kGangTile};
const std::vector<int16_t> kOwnTurnHand = {0x11, 0x11, 0x13, 0x14, 0x16, 0x21, 0x22, 0x29};
// A restored row stands where a row beside the same melds stands in play: from place 4, three
// places a meld. (Counting the gang's fourth tile, which lies on its meld, would put it a place
// further: at 800 x 600 the own seat's eighth tile over the right seat's 中.)
constexpr int kFirstRowPlace = 4 + 3 * 2;

TEST_P(MeldPlaces, ARestoredRowStandsAsInPlayClearOfTheOtherSeatsAndGrowsFromThere) {
    RestoreEverySeat(kRowOpen, kOwnTurnHand, 7);
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        ASSERT_EQ(seat(side).ConcealedCount, side == 0 ? 8 : 7);
        ASSERT_EQ(seat(side).FlowerAreaCount, 2);
        for (int i = 0; i < seat(side).ConcealedCount; ++i)
            ExpectRowAt(side, i, kFirstRowPlace);
    }
    ExpectSeatsApart(c(), restored);

    // The own discard: a player's row closes up behind the tile, a spectator's gives up its last.
    int16_t discarded = -1;
    if (watching()) {
        Dispatch(test::Cmd(CmdDiscard).Seat(kOwnBit).Values({0, 0, 0, 0x29}));
        discarded = c().table.PendingDiscardImage;
    } else {
        OfferOwn(0);
        const int first = seat(0).FirstConcealed;
        discarded = seat(0).Slot[first + 2].ImageIndex;
        m().MJ_Image[discarded].FireMouseDown(plat::kLeftButton, 0, 0, 0);
        AdvanceTicks(2);
        Dispatch(test::Cmd(CmdDiscard).Seat(kOwnBit).Values({0, 0, 0, seat(0).Slot[first].Code}));
    }
    ASSERT_FALSE(Ended());
    ASSERT_EQ(seat(0).ConcealedCount, 7);
    for (int i = 0; i < 7; ++i)
        ExpectRowAt(0, i, kFirstRowPlace);
    std::erase(restored[0], discarded);
    ExpectSeatsApart(c(), restored);

    // Each seat in turn draws its eighth tile at the next place of its row, the other seats'
    // clear of their neighbours, and lets it go; the own seat's, drawn at a player's turn, stands
    // half a tile apart (at 800 x 600 its corner reaches 2 pixels into the right seat's first
    // meld tile, which the restore lays lower than a claim would).
    for (int side : {3, 2, 1, 0}) {
        SCOPED_TRACE("draw of side " + std::to_string(side));
        Dispatch(test::Cmd(CmdDrawTile).Seat(kSide[side]).Values({0, 0, 0, 0x17}));
        ASSERT_FALSE(Ended());
        ASSERT_EQ(seat(side).ConcealedCount, 8);
        const float apart = side == 0 && !watching() ? rs().Width(kHandSize[0][0]) / 2.0f : 0;
        for (int i = 0; i < 7; ++i)
            ExpectRowAt(side, i, kFirstRowPlace);
        ExpectRowAt(side, 7, kFirstRowPlace, apart);
        if (side == 0) break;
        std::vector<int16_t>& held = restored[static_cast<size_t>(side)];
        held.push_back(seat(side).Slot[seat(side).FirstConcealed + 7].ImageIndex);
        ExpectSeatsApart(c(), restored);
        Dispatch(test::Cmd(CmdDiscard).Seat(kSide[side]).Values({0, 0, 0, 0x17}));
        std::erase(held, c().table.PendingDiscardImage);
    }
}

// Every seat restored with two 中 laid out and a peng of 3 筒, ten tiles in its row (a player's
// own four flowers among them); then each seat replaces four flowers and pengs the discard of the
// seat before. The flower area fills on from the two 中, two layers of three, and the melds, the
// restored one and the claimed one, stand past it, clear of every flower.
const std::vector<int16_t> kFlowersOpen = {kRedDragon, kPengTile, kPengTile, kPengTile, kRedDragon};
const std::vector<int16_t> kFlowersHand = {0x01,      0x02, 0x03, 0x04, kPairTile,
                                           kPairTile, 0x13, 0x14, 0x21, 0x22};

TEST_P(MeldPlaces, FlowersLaidOutBeforeTheClaimsStayClearOfTheMelds) {
    RestoreEverySeat(kFlowersOpen, kFlowersHand, 10);
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        ASSERT_EQ(c().table.FlowerCount[side], 2);
        ExpectMeldsApart(c(), side);
        for (int16_t flower = 0x01; flower <= 0x04; ++flower) {
            const int16_t bit = kSide[side];
            Dispatch(test::Cmd(CmdFlowerReplaced)
                         .Seat(kSide[side])
                         .Values({static_cast<int16_t>(bit << 8), 0, flower,
                                  static_cast<int16_t>(0x24 + flower)}));
        }
        ASSERT_FALSE(Ended());
        ASSERT_EQ(c().table.FlowerCount[side], 6);
        ASSERT_EQ(seat(side).ConcealedCount, 10);

        ASSERT_NO_FATAL_FAILURE(PengOfTheSeatBefore(side));
        ExpectMeldsApart(c(), side);
    }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Scale, bool>>& info) {
    const Scale s = std::get<0>(info.param);
    return std::string(std::get<1>(info.param) ? "watched" : "played") + "_" +
           std::to_string(s.width) + "x" + std::to_string(s.height);
}
INSTANTIATE_TEST_SUITE_P(BothScales, MeldPlaces,
                         ::testing::Combine(::testing::ValuesIn(kScales), ::testing::Bool()),
                         CaseName);

}  // namespace
}  // namespace restoretest
