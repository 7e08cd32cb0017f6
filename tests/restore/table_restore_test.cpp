// A running table restored from the server's series, as a reconnected player sees it: the table
// reset, then one snapshot per seat; the seats' flowers, special tiles, melds and concealed
// tiles, the standing wall and the discard pools, at both screen scales.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "connection/lobby_link.h"
#include "platform/raster/blit.h"
#include "restore/restore_fixture.h"
#include "restore/restore_pools.h"
#include "restore/state.h"
#include "settlement/score_form.h"
#include "support/pool_place.h"
#include "support/staging.h"
#include "table/hand_state.h"
#include "table/places.h"
#include "table/state.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace restoretest {
namespace {

using test::SceneItem;

// The own dealt hand of fourteen.
const std::vector<int16_t> kOwnHand = {0x11, 0x83, 0x49, 0x16, 0x21, 0x82, 0x45,
                                       0x45, 0x28, 0x14, 0x81, 0x27, 0x23, 0x46};

class Restore : public ::testing::TestWithParam<Scale>, public test::TableClient {
  protected:
    Restore()
        : TableClient({.stage = test::Stage::Welcomed,
                       .screenWidth = GetParam().width,
                       .screenHeight = GetParam().height}) {}
    void SetUp() override {
        ASSERT_TRUE(connected);
        test::seated::SeatTable(*this);
    }

    const SeatRecord& seat(int side) { return c().table.custom[side]; }
    std::vector<SceneItem> scene() { return test::TileScene(c()); }
    std::string face(int set, int code) {
        return test::TilePictureLabel(c(), TilePicture(set, code));
    }
    std::string picture(int p) { return test::TilePictureLabel(c(), p); }
    ScreenScale scale() { return ScaleOf(c()); }

    // The series: the reset, then the seats in the order given by view side.
    void Restore4(std::array<int16_t, 4> reset, const Series& s,
                  const std::array<SeatTiles, 4>& seats, std::array<int, 4> order = {0, 1, 2, 3}) {
        Dispatch(TableReset(kSide[0], reset));
        for (int side : order)
            Dispatch(Snapshot(kSide[side], s, seats[static_cast<size_t>(side)]));
    }
    int VisibleTiles() {
        int n = 0;
        for (const SceneItem& tile : scene())
            n += tile.visible ? 1 : 0;
        return n;
    }
    // Every image the seats hold is shown once, and none stands in the wall.
    void ExpectImagesOnce() {
        std::set<int16_t> seen;
        const std::set<int> wall = StandingWall(c());
        for (int side = 0; side < 4; ++side)
            for (int16_t image : SeatImages(c(), side)) {
                EXPECT_TRUE(seen.insert(image).second) << "image " << image << " twice";
                EXPECT_EQ(wall.count(image), 0u) << "image " << image << " in the wall";
            }
    }
};

TEST_P(Restore, AfterTheDealTheHandsStandAndTheWallHoldsWhatIsLeft) {
    const Series s{.drawn = 53, .back = 141};
    Restore4({3, 4, 0, 0}, s,
             {SeatTiles{{}, kOwnHand}, {{}, Hidden(13)}, {{}, Hidden(13)}, {{}, Hidden(13)}});

    const Client& cl = c();
    EXPECT_TRUE(cl.restore.TableLive);
    EXPECT_EQ(cl.hand.GameRunning, -1);
    EXPECT_EQ(cl.roster.SeatPacketCount, 0);
    EXPECT_EQ(cl.restore.RestoreWallCounter, 53);
    EXPECT_EQ(cl.table.WallFront, 53);
    EXPECT_EQ(cl.table.WallBack, 142);
    EXPECT_EQ(cl.hand.LastRestoredWallImage, -1);
    EXPECT_FALSE(m().WQ_Image.Visible());
    // The tiles laid and the 91 standing in the wall: every image once.
    EXPECT_EQ(VisibleTiles(), 144);
    ExpectImagesOnce();
    EXPECT_EQ(m().Zhuang.Caption(), "北");
    EXPECT_TRUE(m().Host.Visible());
    // The live table's bar: send and chat answer, the start button waits for its rule.
    for (int k = 0; k <= 2; ++k) {
        EXPECT_TRUE(m().AnNiu[k].Enabled());
        EXPECT_EQ(cl.win.ButtonDisabled[k], k == kStartButton ? -1 : 0);
    }

    const auto tiles = scene();
    // The own hand shows its faces sorted as a live hand (筒 万 条, then the honours, by rank), the
    // fourteenth tile, the one drawn, last; the others stand with their backs.
    ASSERT_EQ(seat(0).ConcealedCount, 14);
    std::vector<int16_t> ownOrder(kOwnHand.begin(), kOwnHand.end() - 1);
    std::stable_sort(ownOrder.begin(), ownOrder.end(), [](int16_t a, int16_t b) {
        return (a >> 4) != (b >> 4) ? (a >> 4) > (b >> 4) : (a & 15) < (b & 15);
    });
    ownOrder.push_back(kOwnHand.back());
    const RowScale rs{scale().x, scale().y};
    for (int side = 0; side < 4; ++side) {
        const SeatRecord& row = seat(side);
        for (int i = 0; i < row.ConcealedCount; ++i) {
            const int j = row.FirstConcealed + i;
            const SceneItem& tile = tiles[static_cast<size_t>(row.Slot[j].ImageIndex)];
            const std::string expected =
                side == 0 ? face(4, ownOrder[static_cast<size_t>(i)]) : picture(StandingBack(side));
            EXPECT_EQ(tile.picture, expected) << tile;
            // A row without melds from place 4, as a deal lays it.
            const TablePlace at = HandRowAt(side, 4 + i, row, rs);
            EXPECT_FLOAT_EQ(tile.left, at.left) << tile;
            EXPECT_FLOAT_EQ(tile.top, at.top) << tile;
            EXPECT_EQ(tile.width, rs.Width(kHandSize[side][0]));
        }
    }
    // The standing wall by blocks of 34: 68-71 the top wall's backs, 102-107 and 136-143 the
    // right wall's.
    for (int v : {53, 67, 68, 71, 101, 102, 107, 135, 136, 143}) {
        const int block = std::min(v / 34, 3);
        EXPECT_EQ(tiles[static_cast<size_t>(v)].picture, picture(LyingBack(block))) << v;
        EXPECT_TRUE(tiles[static_cast<size_t>(v)].visible) << v;
    }
}

// One series with flowers, special tiles and melds of every kind on every side, and a seat of
// four gangs and two concealed tiles; the discards of every side.
const std::array<SeatTiles, 4> kMelds = {{
    {{0x15, 0x81, 0x81, 0x81, 0x23, 0x45, 0x45, 0x45, 0x45}, {0x11, 0x12, 0x13, 0x27, 0x28}, 3},
    {{0x29, 0x29, 0x29, 0x29, 0x15, 0x15, 0x16, 0x16, 0x16}, Hidden(4), 9},
    {{0x23, 0x86, 0x86, 0x86}, Hidden(10), 2},
    {{0x41, 0x41, 0x41, 0x41, 0x42, 0x42, 0x42, 0x42, 0x15, 0x43, 0x43, 0x43, 0x43, 0x44, 0x44,
      0x44, 0x44, 0x23},
     Hidden(2),
     17},
}};

// What each seat holds after the series: the melds from the first meld slot (3 own, 4 the
// others) in sorted order, a gang's fourth tile giving its slot to the next tile unless it comes
// last; the next meld's three slots follow the restored ones, the concealed row beside them. The
// row stands where a row beside the same melds stands in play: from place 4, three a meld.
struct SeatCase {
    int side;
    int meldCursor, firstConcealed, concealed, flowers, specials;
    std::vector<int16_t> meldSlots;  // the codes of slots 0..n of the melds (0 empty)
    int fourth;                      // the slot of a gang's fourth tile laid last (-1 none)
    int firstRowPlace;
};
const SeatCase kSeatCases[] = {
    {0, 11, 12, 5, 1, 1, {0, 0, 0, 0x81, 0x81, 0x81, 0x45, 0x45, 0x45, 0x45}, 9, 10},
    {1, 12, 12, 4, 2, 0, {0, 0, 0, 0, 0x29, 0x29, 0x29, 0x16, 0x16, 0x16}, -1, 10},
    {2, 9, 9, 10, 0, 1, {0, 0, 0, 0, 0x86, 0x86, 0x86}, -1, 7},
    {3,
     18,
     18,
     2,
     1,
     1,
     {0, 0, 0, 0, 0x41, 0x41, 0x41, 0x42, 0x42, 0x42, 0x43, 0x43, 0x43, 0x44, 0x44, 0x44, 0x44},
     16,
     16},
};

TEST_P(Restore, FlowersSpecialTilesAndMeldsOfEverySide) {
    // 61 tiles in the seats and 31 discards have left the wall; 52 stand.
    const Series s{.drawn = 92, .back = 141};
    Restore4({3, 4, 0x23, 0}, s, kMelds, {2, 0, 3, 1});
    const Client& cl = c();
    ASSERT_TRUE(cl.restore.TableLive);
    EXPECT_EQ(VisibleTiles(), 144);
    ExpectImagesOnce();
    EXPECT_TRUE(m().WQ_Image.Visible());
    EXPECT_EQ(m().WQ_Image.GetPicture().Source(), face(4, 0x23));

    const RowScale rs{scale().x, scale().y};
    const auto tiles = scene();
    for (const SeatCase& e : kSeatCases) {
        SCOPED_TRACE("side " + std::to_string(e.side));
        const SeatRecord& row = seat(e.side);
        EXPECT_EQ(row.MeldCursor, e.meldCursor);
        EXPECT_EQ(row.FirstConcealed, e.firstConcealed);
        EXPECT_EQ(row.ConcealedCount, e.concealed);
        EXPECT_EQ(row.FlowerAreaCount, e.flowers);
        EXPECT_EQ(row.ShownTileCount, e.specials);
        const int16_t w = rs.Width(kOpenRowSize[e.side][0]), h = rs.Height(kOpenRowSize[e.side][1]);
        for (size_t j = 0; j < e.meldSlots.size(); ++j) {
            const TileSlot& slot = row.Slot[static_cast<int>(j)];
            EXPECT_EQ(slot.Code, e.meldSlots[j]) << "slot " << j;
            if (e.meldSlots[j] == 0) continue;
            EXPECT_EQ(slot.SlotState, SlotPeng) << "slot " << j;
            const SceneItem& tile = tiles[static_cast<size_t>(slot.ImageIndex)];
            EXPECT_EQ(tile.picture, face(e.side, slot.Code)) << tile;
            EXPECT_EQ(tile.width, w) << tile;
            EXPECT_EQ(tile.height, h) << tile;
            if (static_cast<int>(j) == e.fourth) continue;
            const TablePlace at = RestoredMeldAt(e.side, static_cast<int>(j), row, rs);
            EXPECT_FLOAT_EQ(tile.left, at.left) << tile;
            EXPECT_FLOAT_EQ(tile.top, at.top) << tile;
        }
        for (int i = 0; i < row.ConcealedCount; ++i) {
            const SceneItem& tile =
                tiles[static_cast<size_t>(row.Slot[e.firstConcealed + i].ImageIndex)];
            const TablePlace at = HandRowAt(e.side, e.firstRowPlace + i, row, rs);
            EXPECT_FLOAT_EQ(tile.left, at.left) << tile;
            EXPECT_FLOAT_EQ(tile.top, at.top) << tile;
            EXPECT_EQ(tile.width, rs.Width(kHandSize[e.side][0])) << tile;
        }
        // The 中 and the special tiles fill the flower area in the message's order, each at the
        // next place the flower area's table gives at the flower size, as the flowers the seat
        // replaces from now on will follow them; the melds stand clear of them.
        EXPECT_EQ(cl.table.FlowerCount[e.side], e.flowers + e.specials);
        const TileExtent flower = ScaledTileSize(TileSize::Flower, e.side, scale());
        int n = 0, dragons = 0, specials = 0;
        for (int16_t code : kMelds[static_cast<size_t>(e.side)].open) {
            if (code != 0x15 && code != 0x23) continue;
            const int k = code == 0x15 ? dragons++ : 4 + specials++;
            const SceneItem& tile =
                tiles[static_cast<size_t>(cl.table.FlowerImageTable[e.side][k])];
            const TablePlace at = FlowerPlace(e.side, ++n, HandOriginOf(row), flower, scale());
            EXPECT_EQ(tile.picture, face(e.side, code));
            EXPECT_FLOAT_EQ(tile.left, at.left) << tile;
            EXPECT_FLOAT_EQ(tile.top, at.top) << tile;
            EXPECT_EQ(tile.width, flower.width) << tile;
            EXPECT_EQ(tile.height, flower.height) << tile;
            EXPECT_TRUE(tile.visible) << tile;
        }
        // Every gang's fourth tile, laid after its third, lies over its middle one.
        std::vector<LaidOver> fourths;
        const std::vector<int16_t>& open = kMelds[static_cast<size_t>(e.side)].open;
        for (int j = 1; j + 2 < static_cast<int>(e.meldSlots.size()); ++j) {
            const int16_t code = e.meldSlots[static_cast<size_t>(j)];
            if (code == 0 || e.meldSlots[static_cast<size_t>(j - 1)] == code ||
                std::count(open.begin(), open.end(), code) != 4)
                continue;
            const int16_t third = row.Slot[j + 2].ImageIndex;
            fourths.push_back({static_cast<int16_t>((third + 1) % kWallImages), j + 1});
        }
        ExpectMeldsApart(cl, e.side, fourths);
    }
    // The gangs' fourth tiles laid last, in a slot of their own, lie on the middle tile of their
    // three: the own seat's 5 万 17 pixels higher, the right seat's 4 万 17 pixels to the left of
    // it, across its column.
    auto expectOver = [&](const TileSlot& fourth, const TileSlot& middle, TablePlace by) {
        const SceneItem& top = tiles[static_cast<size_t>(fourth.ImageIndex)];
        const SceneItem& under = tiles[static_cast<size_t>(middle.ImageIndex)];
        EXPECT_FLOAT_EQ(top.left, under.left + by.left) << top;
        EXPECT_FLOAT_EQ(top.top, under.top + by.top) << top;
        EXPECT_GT(top.place, under.place) << top;
    };
    expectOver(seat(0).Slot[9], seat(0).Slot[7], {0, -17});
    expectOver(seat(3).Slot[16], seat(3).Slot[14], {-17, 0});
    // The right seat's two concealed tiles beside its melds.
    EXPECT_GE(seat(3).Slot[19].ImageIndex, 0);

    // The pools, face down; the right seat's 17 in its list, the latest discard its.
    EXPECT_EQ(cl.table.Side3PileCount, 17);
    EXPECT_EQ(cl.table.DiscarderSide, 3);
    EXPECT_EQ(cl.table.PendingDiscard, 0);
    const TileExtent pool1 = ScaledTileSize(TileSize::Wall, 1, scale());
    const PoolPlace ninth =
        test::PoolPlaceAt(1, 8, {seat(1).DiscardRowX, seat(1).DiscardRowY}, pool1, scale());
    int laidLeft = 0;
    for (const SceneItem& tile : tiles)
        if (tile.visible && tile.picture == picture(LyingBack(1)) && tile.left == ninth.x &&
            tile.top == ninth.y)
            ++laidLeft;
    EXPECT_EQ(laidLeft, 1);
    EXPECT_EQ(tiles[static_cast<size_t>(cl.table.PendingDiscardImage)].picture,
              picture(LyingBack(3)));
}

// The pools of a restore: the latest discard's side is the discarder, unchanged when no seat
// has discarded; the right seat's pool is listed up to 24 tiles, a 25th is laid all the same.
TEST_P(Restore, ThePoolsKeepTheDiscarderAndLayTheRightSeatsTwentyFifthTile) {
    struct PoolCase {
        std::array<int, 4> discards;
        int discarder;  // -1: the side the table had
        int listed;
    };
    const PoolCase cases[] = {
        {{0, 0, 0, 0}, -1, 0},
        {{2, 1, 0, 0}, 1, 0},
        {{0, 3, 4, 25}, 3, 24},
    };
    for (const PoolCase& e : cases) {
        SCOPED_TRACE(std::to_string(e.discards[3]) + " on the right");
        std::array<SeatTiles, 4> seats = {
            SeatTiles{{}, kOwnHand}, {{}, Hidden(13)}, {{}, Hidden(13)}, {{}, Hidden(13)}};
        int drawn = 53;
        for (int side = 0; side < 4; ++side) {
            seats[static_cast<size_t>(side)].discards = e.discards[static_cast<size_t>(side)];
            drawn += e.discards[static_cast<size_t>(side)];
        }
        Dispatch(TableReset(kSide[0], {3, 4, 0, 0}));
        test::SetDiscarderSide(c(), 2);
        for (int side = 0; side < 4; ++side)
            Dispatch(Snapshot(kSide[side], {.drawn = drawn}, seats[static_cast<size_t>(side)]));
        const Client& cl = c();
        ASSERT_TRUE(cl.restore.TableLive);
        EXPECT_EQ(cl.table.DiscarderSide, e.discarder < 0 ? 2 : e.discarder);
        EXPECT_EQ(cl.table.Side3PileCount, e.listed);
        EXPECT_EQ(cl.restore.RestoreWallCounter, drawn);
        EXPECT_EQ(VisibleTiles(), 144);
        if (e.discards[3] <= 24) continue;
        // The 25th lies in its pool's place 24, face down, and is not in the list.
        const int16_t last = cl.table.PendingDiscardImage;
        ASSERT_GE(last, 0);
        for (int k = 0; k < 24; ++k)
            EXPECT_NE(cl.table.Side3PileImages[k], last) << k;
        const SceneItem tile = scene()[static_cast<size_t>(last)];
        EXPECT_TRUE(tile.visible);
        EXPECT_EQ(tile.picture, picture(LyingBack(3)));
        const PoolPlace at = test::PoolPlaceAt(3, 24, {seat(3).DiscardRowX, seat(3).DiscardRowY},
                                               ScaledTileSize(TileSize::Wall, 3, scale()), scale());
        EXPECT_FLOAT_EQ(tile.left, at.x);
        EXPECT_FLOAT_EQ(tile.top, at.y);
    }
}

TEST_P(Restore, TheWallShownTileLiesOverTheWallEnd) {
    // The shown tile counts among the tiles out of the wall.
    const Series s{.drawn = 54, .back = 141};
    Restore4({3, 4, 0x23, 0x47}, s,
             {SeatTiles{{}, kOwnHand}, {{}, Hidden(13)}, {{}, Hidden(13)}, {{}, Hidden(13)}});
    const Client& cl = c();
    EXPECT_EQ(cl.hand.LastRestoredWallImage, 53);
    EXPECT_EQ(cl.restore.RestoreWallCounter, 54);
    EXPECT_EQ(VisibleTiles(), 144);
    const auto tiles = scene();
    // A wall end among the last eight images keeps the tile where it lay, with the face of the
    // own hand's set.
    const SceneItem& shown = tiles[53];
    EXPECT_TRUE(shown.visible);
    EXPECT_EQ(shown.picture, face(4, 0x47));
    const TablePlace at = WallImagePlace(53, scale());
    EXPECT_FLOAT_EQ(shown.left, at.left);
    EXPECT_FLOAT_EQ(shown.top, at.top);
}

// Near the wall's end: six tiles stand, the last images of the ring; the hand draws them from
// both ends to the last one.
TEST_P(Restore, NearTheWallsEndTheLastImagesStandAndAreDrawnToTheLast) {
    std::array<SeatTiles, 4> seats = {SeatTiles{{}, kOwnHand, 20},
                                      {{}, Hidden(13), 22},
                                      {{}, Hidden(13), 20},
                                      {{}, Hidden(13), 23}};
    Restore4({3, 4, 0, 0}, {.drawn = 138, .back = 141}, seats);
    const Client& cl = c();
    ASSERT_TRUE(cl.restore.TableLive);
    EXPECT_EQ(cl.table.WallFront, 138);
    EXPECT_EQ(VisibleTiles(), 144);
    ExpectImagesOnce();
    auto tiles = scene();
    for (int v = 138; v < 144; ++v) {
        EXPECT_TRUE(tiles[static_cast<size_t>(v)].visible) << v;
        EXPECT_EQ(tiles[static_cast<size_t>(v)].picture, picture(LyingBack(3))) << v;
        const TablePlace at = WallImagePlace(v, scale());
        EXPECT_FLOAT_EQ(tiles[static_cast<size_t>(v)].left, at.left) << v;
        EXPECT_FLOAT_EQ(tiles[static_cast<size_t>(v)].top, at.top) << v;
    }
    // Round the table from the front, with the top seat's gang on the first discard drawing
    // its replacement from the back, to the last tile.
    std::set<int16_t> drawn;
    auto turn = [&](int side) {
        Dispatch(test::Cmd(CmdDrawTile).Seat(kSide[side]));
        const SeatRecord& row = seat(side);
        drawn.insert(row.Slot[row.FirstConcealed + row.ConcealedCount - 1].ImageIndex);
        Dispatch(test::Cmd(CmdDiscard).Seat(kSide[side]).Values({0, 0, 0, 0x11}));
    };
    turn(1);
    Dispatch(test::Cmd(CmdClaim).Seat(kSide[2]).Values({ClaimExposedGang, 0x11, 0x11, 0x11}));
    for (int side : {2, 3, 1, 2, 3})
        turn(side);
    EXPECT_FALSE(Ended());
    EXPECT_EQ(drawn, (std::set<int16_t>{138, 139, 140, 141, 142, 143}));
    // No image is held twice.
    std::set<int16_t> held;
    for (int side = 0; side < 4; ++side)
        for (int16_t image : SeatImages(c(), side))
            EXPECT_TRUE(held.insert(image).second) << "image " << image << " twice";
}

TEST_P(Restore, ASecondSeriesLaysTheTableAsTheFirst) {
    const Series s{.drawn = 92, .back = 141};
    Restore4({3, 4, 0x23, 0}, s, kMelds);
    const auto first = scene();
    const int16_t counter = c().restore.RestoreWallCounter;
    Restore4({3, 4, 0x23, 0}, s, kMelds);
    EXPECT_EQ(c().restore.RestoreWallCounter, counter);
    const auto second = scene();
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].picture, second[i].picture) << second[i];
        EXPECT_EQ(first[i].visible, second[i].visible) << second[i];
        EXPECT_FLOAT_EQ(first[i].left, second[i].left) << second[i];
        EXPECT_FLOAT_EQ(first[i].top, second[i].top) << second[i];
    }
}

// A restore on a table that has played on starts from a fresh table: the same series lays the
// same table, and the next draw leaves the last restored discard where it lies.
TEST_P(Restore, ARestoreAfterLivePlayStartsFromAFreshTable) {
    const Series s{.drawn = 92, .back = 141};
    Restore4({3, 4, 0x23, 0}, s, kMelds);
    const auto first = scene();
    Dispatch(test::Cmd(CmdDrawTile).Seat(kSide[1]));
    Dispatch(test::Cmd(CmdDiscard).Seat(kSide[1]).Values({0, 0, 0, 0x19}));
    ASSERT_NE(c().table.PendingDiscard, 0);
    Restore4({3, 4, 0x23, 0}, s, kMelds);
    EXPECT_EQ(c().table.PendingDiscard, 0);
    EXPECT_EQ(c().hand.LastRestoredWallImage, -1);
    const auto second = scene();
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].picture, second[i].picture) << second[i];
        EXPECT_EQ(first[i].visible, second[i].visible) << second[i];
        EXPECT_FLOAT_EQ(first[i].left, second[i].left) << second[i];
        EXPECT_FLOAT_EQ(first[i].top, second[i].top) << second[i];
    }
    const size_t last = static_cast<size_t>(c().table.PendingDiscardImage);
    Dispatch(test::Cmd(CmdDrawTile).Seat(kSide[1]));
    const auto drawn = scene();
    EXPECT_FLOAT_EQ(drawn[last].left, second[last].left);
    EXPECT_FLOAT_EQ(drawn[last].top, second[last].top);
    EXPECT_EQ(drawn[last].picture, second[last].picture);
}

TEST_P(Restore, TheRestoredHandPlaysOnToTheWallsEndAndTheSettlement) {
    Restore4({3, 4, 0x23, 0}, {.drawn = 92, .back = 141}, kMelds);
    ASSERT_TRUE(c().restore.TableLive);
    LobbySays(LobbyMsgInGame);
    world.Loop().DoEvents();
    EXPECT_EQ(lobby.CountPosted(LobbyMsgInGame), 1) << "a hand runs";

    auto draw = [&](int side) { Dispatch(test::Cmd(CmdDrawTile).Seat(kSide[side])); };
    auto discard = [&](int side, int16_t code) {
        Dispatch(test::Cmd(CmdDiscard).Seat(kSide[side]).Values({0, 0, 0, code}));
    };
    auto claim = [&](int side, int16_t action, int16_t code) {
        Dispatch(test::Cmd(CmdClaim).Seat(kSide[side]).Values({action, code, code, code}));
    };
    // The last standing tile is left in the wall.
    int left = 51;
    // The left seat draws the first standing tile and lets it go; the top seat pengs it.
    draw(1);
    --left;
    EXPECT_EQ(seat(1).Slot[seat(1).FirstConcealed + 4].ImageIndex, 92);
    discard(1, 0x19);
    claim(2, ClaimPeng, 0x19);
    EXPECT_EQ(seat(2).MeldCursor, 12) << "the peng in the three slots after the restored one";
    discard(2, 0x29);
    // The left seat's gang on that discard, and its replacement from the back of the wall.
    claim(1, ClaimExposedGang, 0x29);
    const int16_t back = c().table.WallBack;
    draw(1);
    --left;
    EXPECT_EQ(seat(1).Slot[seat(1).FirstConcealed + seat(1).ConcealedCount - 1].ImageIndex, back);
    discard(1, 0x18);
    // The top seat adds its drawn tile to its restored peng of 筒 6.
    draw(2);
    --left;
    claim(2, ClaimAddedGang, 0x86);
    {
        // Over the middle tile of the restored peng, 18 pixels above the row.
        const auto tiles = scene();
        const SceneItem& added = tiles[static_cast<size_t>(c().table.PendingDiscardImage)];
        const SceneItem& middle = tiles[static_cast<size_t>(seat(2).Slot[5].ImageIndex)];
        EXPECT_FLOAT_EQ(added.left, middle.left);
        EXPECT_FLOAT_EQ(added.top, seat(2).HandY - 18 * scale().y);
        EXPECT_TRUE(added.visible);
    }
    draw(2);
    --left;
    discard(2, 0x17);
    // The rest of the wall, round the table.
    for (int side = 3; left > 0; side = side % 3 + 1) {
        draw(side);
        --left;
        discard(side, 0x11);
    }
    ASSERT_FALSE(Ended());
    ExpectImagesOnce();
    EXPECT_EQ(StandingWall(c()).size(), 1u);
    EXPECT_EQ(VisibleTiles(), 144) << "every tile out of the wall once";

    // The settlement: each seat's coins, then the four records.
    for (int side = 0; side < 4; ++side)
        Dispatch(test::Cmd(CmdHandEnd).Seat(kSide[side]).Values({0, 1, 0, 0}));
    for (int side = 0; side < 4; ++side)
        Dispatch(test::Cmd(CmdSettlement).Seat(kSide[side]).Values({1, 244, 0, 1}));
    AdvanceSeconds(2);
    EXPECT_FALSE(Ended());
    EXPECT_TRUE(c().Score.Visible());
}

// Series the server should not send: too many tiles for a seat's slots, fifteen concealed
// words, a fifth 中, five messages, a seat twice. The client lays what fits and goes on.
TEST_P(Restore, MalformedSeriesEndNothing) {
    std::vector<int16_t> surplus(24, 0x41);
    std::vector<int16_t> dragons(6, 0x15);
    // Eight pengs: the melds pass the seat's last slot.
    std::vector<int16_t> pengs;
    for (int16_t code = 0x31; code <= 0x38; ++code)
        pengs.insert(pengs.end(), 3, code);
    const std::vector<std::array<SeatTiles, 4>> series = {
        {{{surplus, {}}, {{}, Hidden(13)}, {{}, Hidden(13)}, {{}, Hidden(13)}}},
        {{{{}, kOwnHand}, {pengs, {}}, {{}, Hidden(13)}, {{}, Hidden(13)}}},
        {{{{}, kOwnHand}, {{}, Hidden(15)}, {{}, Hidden(13)}, {{}, Hidden(13)}}},
        {{{dragons, kOwnHand}, {{}, Hidden(13)}, {{}, Hidden(13)}, {{}, Hidden(13)}}},
    };
    for (const auto& seats : series) {
        Restore4({3, 4, 0x41, 0}, {.drawn = 60, .back = 141}, seats);
        EXPECT_FALSE(Ended());
        EXPECT_TRUE(c().restore.TableLive);
        ExpectImagesOnce();
        for (int side = 0; side < 4; ++side) {
            EXPECT_LE(seat(side).FirstConcealed + seat(side).ConcealedCount, kSeatSlots);
            EXPECT_LE(seat(side).FlowerAreaCount, 4);
            EXPECT_LE(seat(side).ShownTileCount, 4);
        }
        if (seats[0].open == surplus) {
            EXPECT_EQ(seat(0).ShownTileCount, 4) << "a fifth special tile is left out";
        }
        if (seats[1].open == pengs) {
            EXPECT_EQ(seat(1).Slot[kSeatSlots - 1].Code, 0x36) << "the melds fill the last slot";
            EXPECT_EQ(seat(1).ConcealedCount, 0);
            Dispatch(test::Cmd(CmdDrawTile).Seat(kSide[1]));
            EXPECT_FALSE(Ended()) << "a draw into a full row lays nothing";
        }
    }
    EXPECT_EQ(seat(0).FlowerAreaCount, 4) << "a fifth 中 is left out";
    // Five messages, and a seat twice: the count passes four without completing.
    test::SetTableLive(c(), false);
    Restore4({3, 4, 0, 0}, {.drawn = 53, .back = 141},
             {SeatTiles{{}, kOwnHand}, {{}, Hidden(13)}, {{}, Hidden(13)}, {{}, Hidden(13)}},
             {0, 1, 1, 2});
    EXPECT_TRUE(c().restore.TableLive) << "four messages complete, whatever their seats";
    Dispatch(Snapshot(kSide[3], {.drawn = 53}, {{}, Hidden(13)}));
    Dispatch(Snapshot(kSide[3], {.drawn = 53}, {{}, Hidden(13)}));
    EXPECT_FALSE(Ended());
}

// The same series on a watched table: seated from the players' information, the wall broken by
// the dealer and the dice, every row face down.
TEST_P(Restore, AWatchedSeriesLaysTheSameSeatsFromTheWallBreak) {
    test::SetSpectating(c());
    Dispatch(TableReset(1, {1, 4, 0x23, 0}));
    const test::Player* players[4] = {&test::seated::kAlice, &test::seated::kBob,
                                      &test::seated::kMe, &test::seated::kCarol};
    // The watched player's number is the own (0): the first packet's player, on seat bit 1.
    for (int i = 0; i < 4; ++i)
        Dispatch(test::PlayerInfo(static_cast<uint8_t>(1 << i), *players[i]));
    ASSERT_EQ(seat(0).SeatBit, 1);
    std::array<SeatTiles, 4> seats = kMelds;
    seats[0].hand = Hidden(5);
    // Seat bits 1, 2, 4, 8 are sides 0, 3, 2, 1 from the watched seat.
    const int sideOfBit[4] = {0, 3, 2, 1};
    for (int i = 0; i < 4; ++i)
        Dispatch(Snapshot(static_cast<uint8_t>(1 << i), {.drawn = 92, .back = 143},
                          seats[static_cast<size_t>(sideOfBit[i])]));
    ASSERT_TRUE(c().restore.TableLive);
    EXPECT_EQ(c().table.WallFront, (10 + 92) % 144);
    EXPECT_EQ(c().table.WallBack, 8);
    EXPECT_EQ(VisibleTiles(), 144);
    ExpectImagesOnce();
    const auto tiles = scene();
    for (const SeatCase& e : kSeatCases) {
        const SeatRecord& row = seat(e.side);
        EXPECT_EQ(row.MeldCursor, e.meldCursor) << e.side;
        EXPECT_EQ(row.ConcealedCount, e.concealed) << e.side;
        // The first restored meld tile, in the first meld slot.
        const int j = e.side == 0 ? 3 : 4;
        const SceneItem& tile = tiles[static_cast<size_t>(row.Slot[j].ImageIndex)];
        const TablePlace at = RestoredMeldAt(e.side, j, row, {scale().x, scale().y});
        EXPECT_FLOAT_EQ(tile.left, at.left) << tile;
        EXPECT_FLOAT_EQ(tile.top, at.top) << tile;
        for (int k = row.FirstConcealed; k < row.FirstConcealed + row.ConcealedCount; ++k)
            EXPECT_EQ(tiles[static_cast<size_t>(row.Slot[k].ImageIndex)].picture,
                      picture(StandingBack(e.side)));
    }
}

TEST(SortTileWords, SuitsDescendRanksAscendAndCountsBeyondTheListStop) {
    plat::CheckedArray<int16_t, 24> words{};
    const int16_t given[] = {0x15, 0x21, 0x13, 0x81, 0x47, 0x21};
    for (int i = 0; i < 6; ++i)
        words[i] = given[i];
    SortTileWords(words, 1);
    EXPECT_EQ(words[0], 0x15) << "one word stays";
    SortTileWords(words, 6);
    const int16_t sorted[] = {0x81, 0x47, 0x21, 0x21, 0x13, 0x15};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(words[i], sorted[i]) << i;
    SortTileWords(words, 99);
    EXPECT_EQ(words[0], 0x81) << "a count beyond the list sorts the whole list";
    EXPECT_EQ(words[23], 0) << "the empty words last";
}

INSTANTIATE_TEST_SUITE_P(BothScales, Restore, ::testing::ValuesIn(kScales), ScaleName);

}  // namespace
}  // namespace restoretest
