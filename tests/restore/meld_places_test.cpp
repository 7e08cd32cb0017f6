// The places of a restored table's melds and of the claims that follow them, on every side at
// both screen scales: a restored peng, gang and concealed gang, then a peng of a discard and an
// added gang onto the restored peng, as a player's client makes them and as a spectator's. Every
// place is worked out here from the tables that give it: the restore's, the live claims' and
// the spectator's meld rows; an added tile lies on the middle tile of its peng. No meld lies over
// another.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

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
        // Every seat restored with the same melds.
        Dispatch(TableReset(kOwnBit, {3, 4, 0, 0}));
        if (watching())
            for (int i = 0; i < 4; ++i)
                Dispatch(WatchedPlayerInfo(static_cast<uint8_t>(1 << i), kOwnBit));
        for (int side = 0; side < 4; ++side)
            Dispatch(Snapshot(kSide[side], {.drawn = 80, .back = watching() ? 143 : 141},
                              {kOpen, side == 0 && !watching() ? kOwnMeldHand : Hidden(4), 1}));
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
    // A claimed meld tile where the live claims' or the spectator's table puts it.
    void ExpectClaimedAt(int side, int slot) {
        const SceneItem tile = TileOf(side, slot);
        const TablePlace at = watching() ? WatchedMeldAt(side, slot, seat(side), rs())
                                         : LiveMeldAt(side, slot, seat(side), rs());
        const auto& size = watching() ? kOpenRowSize : kLiveMeldSize;
        EXPECT_NEAR(tile.left, at.left, 0.01) << tile;
        EXPECT_NEAR(tile.top, at.top, 0.01) << tile;
        EXPECT_EQ(tile.width, rs().Width(size[side][0])) << tile;
        EXPECT_EQ(tile.height, rs().Height(size[side][1])) << tile;
        EXPECT_TRUE(tile.visible) << tile;
    }
};

TEST_P(MeldPlaces, ARestoredRowAndTheClaimsAfterItLieApartEachWhereItsTablePutsIt) {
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
        auto expectOver = [&](const SceneItem& fourth, int middle) {
            EXPECT_FLOAT_EQ(fourth.left, TileOf(side, middle).left) << fourth;
            EXPECT_FLOAT_EQ(fourth.top, TileOf(side, middle).top - 17) << fourth;
            EXPECT_TRUE(fourth.visible) << fourth;
        };
        expectOver(test::TileScene(c())[static_cast<size_t>(gangFourth)], first + 4);
        const SceneItem lastFourth = TileOf(side, first + 9);
        expectOver(lastFourth, first + 7);
        EXPECT_EQ(seat(side).MeldCursor, first + 11);
        EXPECT_EQ(seat(side).FirstConcealed, first + 11 + (side == 0 ? 1 : 0));
        ExpectMeldsApart(c(), side);

        // A peng of the discard of the seat before.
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
        // The restored melds stay where they were, and no meld lies over another.
        for (int slot = first; slot < first + 9; ++slot)
            ExpectRestoredAt(side, slot);
        ExpectMeldsApart(c(), side);

        // The seat's discard after the peng; the 3 筒 it draws at its next turn is added to the
        // restored peng: over its middle tile, 18 pixels above the row on the own and the top
        // seat, 17 above that tile on the side columns.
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
        const SceneItem middle = TileOf(side, first + 1);
        const float sy = rs().sy;
        EXPECT_FLOAT_EQ(added.left, middle.left) << added;
        EXPECT_FLOAT_EQ(added.top,
                        side == 0 || side == 2 ? seat(side).HandY - 18 * sy : middle.top - 17 * sy)
            << added;
        EXPECT_TRUE(added.visible) << added;
        EXPECT_EQ(added.picture, test::TilePictureLabel(c(), TilePicture(side, kPengTile)));
        // The restored gangs' fourth tiles have stayed on their middle ones.
        expectOver(test::TileScene(c())[static_cast<size_t>(gangFourth)], first + 4);
        expectOver(test::TileScene(c())[static_cast<size_t>(lastFourth.index)], first + 7);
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
