// A watched table as a spectator's client follows it: seated from the table reset, the four
// players' information and the four snapshots, then a whole hand of the server's commands with
// the watched player at each seat: the deal and the draws, discards on every side, claims of
// every kind on every side, flowers, the hand end and the result board. Nothing is sent but
// keep-alives.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "connection/roster_state.h"
#include "platform/sound/recording_sound.h"
#include "restore/restore_fixture.h"
#include "restore/state.h"
#include "settlement/score_form.h"
#include "support/pool_place.h"
#include "support/seating.h"
#include "table/places.h"
#include "table/state.h"
#include "window/main_form.h"

namespace restoretest {
namespace {

constexpr uint8_t kSpecial = 0x23;

class Watching : public ::testing::TestWithParam<uint8_t>, public test::TableClient {
  protected:
    Watching() : TableClient(WatcherOptions({1280, 1024})) {}
    void SetUp() override { ASSERT_TRUE(connected); }

    uint8_t watched() const { return GetParam(); }
    const SeatRecord& seat(int side) { return c().table.custom[side]; }
    // The seat bit of a view side as the watched seat sees it.
    uint8_t BitOf(int side) const {
        const int index = (BitIndexOf(watched()) + 4 - side) % 4;
        return static_cast<uint8_t>(1 << index);
    }
    static int BitIndexOf(uint8_t bit) { return bit == 1 ? 0 : bit == 2 ? 1 : bit == 4 ? 2 : 3; }

    // The series that seats a spectator: the table reset, the players, the snapshots.
    void Seat(int dealerBit, std::array<int16_t, 2> dice, const Series& series = {.back = 143},
              const std::array<SeatTiles, 4>& seats = {}) {
        Dispatch(TableReset(static_cast<uint8_t>(dealerBit), {dice[0], dice[1], kSpecial, 0}));
        for (int i = 0; i < 4; ++i)
            Dispatch(WatchedPlayerInfo(static_cast<uint8_t>(1 << i), watched()));
        for (int i = 0; i < 4; ++i)
            Dispatch(Snapshot(static_cast<uint8_t>(1 << i), series, seats[static_cast<size_t>(i)]));
    }
    void Draw(int side) { Dispatch(test::Cmd(CmdDrawTile).Seat(BitOf(side))); }
    void Discard(int side, int16_t code) {
        Dispatch(test::Cmd(CmdDiscard).Seat(BitOf(side)).Values({0, 0, 0, code}));
    }
    void Claim(int side, int16_t action, int16_t code) {
        Dispatch(test::Cmd(CmdClaim).Seat(BitOf(side)).Values({action, code, code, code}));
    }
    std::vector<std::string> Sounds() {
        std::vector<std::string> files;
        for (const auto& e : dynamic_cast<plat::RecordingSound&>(c().app.GetSound()).Events())
            if (e.op == plat::RecordingSound::Op::Load) files.push_back(e.file);
        return files;
    }
};

TEST_P(Watching, TheWatchedTableIsSeatedRoundTheWatchedPlayer) {
    Seat(1, {7, 9});
    const Client& cl = c();
    ASSERT_FALSE(Ended());
    EXPECT_TRUE(cl.restore.TableLive);
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        const uint8_t bit = BitOf(side);
        const test::Player& p = *kWatchedPlayers[BitIndexOf(bit)];
        EXPECT_EQ(seat(side).SeatBit, bit);
        EXPECT_EQ(seat(side).name, p.account);
        EXPECT_EQ(cl.roster.PlayerInfo[side].NickName, p.nickName);
        EXPECT_EQ(cl.roster.PlayerInfo[side].VoiceVariant, p.sex == 0 ? 2 : 3);
        EXPECT_EQ(m().Nid[side].Caption(), "[" + p.title + "] " + p.nickName);
        EXPECT_EQ(cl.Score.ID[side].Caption(), p.nickName);
        EXPECT_EQ(cl.roster.RoundSeats[side].name, p.nickName);
        // The head: the figure code's second character less one, five on for "w". The fourth
        // message's seat panel, unless it is the watched player's, is then filled by the seat
        // panels' own rule (the number less one, ten on for "w").
        const std::map<std::string, std::string> heads = {
            {"alice", "6"}, {"bob", "0"}, {"player1", "2"}, {"carol", watched() == 8 ? "5" : "19"}};
        EXPECT_EQ(cl.roster.RoundSeats[side].PicIndex, heads.at(p.account));
        EXPECT_EQ(seat(side).DealerFlag, bit == 1 ? -1 : 0);
    }
    // The wall break of the dealer's side and the dice; the whole wall stands.
    const int dealerSide = (BitIndexOf(watched()) + 4) % 4;
    const int front = (((dealerSide + 13 - 7) % 4) * 17 + 16) * 2 % 144;
    EXPECT_EQ(cl.table.WallFront, front);
    EXPECT_EQ(cl.table.WallBack, (front + 142) % 144);
    int standing = 0;
    for (const test::SceneItem& tile : test::TileScene(cl))
        standing += tile.visible ? 1 : 0;
    EXPECT_EQ(standing, 144);
}

// The watched player deals with dice 1 and 4: the wall breaks at image 10, so the standing wall
// of a hand well under way runs past the end of the ring to the images before the break.
TEST_P(Watching, AHandUnderWayLaysAStandingWallRoundTheRingsEnd) {
    std::array<SeatTiles, 4> seats{};
    for (int i = 0; i < 4; ++i)
        seats[static_cast<size_t>(i)] = {{}, Hidden(1 << i == watched() ? 14 : 13), 2};
    Seat(watched(), {1, 4}, {.drawn = 61, .back = 143}, seats);
    const Client& cl = c();
    ASSERT_TRUE(cl.restore.TableLive);
    EXPECT_EQ(cl.table.WallFront, 71);
    EXPECT_EQ(cl.table.WallBack, 8);
    const auto tiles = test::TileScene(cl);
    int standing = 0;
    for (const test::SceneItem& tile : tiles)
        standing += tile.visible ? 1 : 0;
    EXPECT_EQ(standing, 144) << "53 in the hands, 8 in the pools, 83 standing";
    for (int v : {71, 101, 102, 135, 136, 143, 0, 8, 9}) {
        EXPECT_TRUE(tiles[static_cast<size_t>(v)].visible) << v;
        EXPECT_EQ(tiles[static_cast<size_t>(v)].picture,
                  test::TilePictureLabel(cl, LyingBack(std::min(v / 34, 3))))
            << v;
    }
    // The watched row shows its backs.
    const SeatRecord& own = seat(0);
    ASSERT_EQ(own.ConcealedCount, 14);
    for (int j = own.FirstConcealed; j < own.FirstConcealed + 14; ++j)
        EXPECT_EQ(tiles[static_cast<size_t>(own.Slot[j].ImageIndex)].picture,
                  test::TilePictureLabel(cl, StandingBack(0)));
    // The images follow the break in the order of the messages: seat bit 1 first.
    const int first = (BitIndexOf(watched()) + 4) % 4;
    EXPECT_EQ(seat(first).Slot[seat(first).FirstConcealed].ImageIndex, 10);
}

// The discards of a watched table go straight to their pools, enlarged for a second in the
// middle of the table first once the table is live; the right seat's pool keeps its layers.
TEST_P(Watching, DiscardsGoToThePoolsAfterAMomentInTheMiddle) {
    Seat(1, {3, 4});
    Dispatch(test::Cmd(CmdHandStart).Seat(1).Values({3, 4, 2, 5}));
    for (int round = 0; round < 3; ++round)
        for (int side = 0; side < 4; ++side)
            Dispatch(test::Cmd(CmdDealTiles).Seat(BitOf(side)));
    for (int side = 0; side < 4; ++side)
        Draw(side);
    const ScreenScale scale = ScaleOf(c());
    const SeatRecord& right = seat(3);
    const PoolPlace start{right.DiscardRowX, right.DiscardRowY};
    const TileExtent size = ScaledTileSize(TileSize::Wall, 3, scale);
    std::vector<int16_t> pool;
    for (int n = 0; n < 17; ++n) {
        const plat::Millis drawAt = world.Loop().Now();
        Draw(3);
        EXPECT_LT(world.Loop().Now() - drawAt, 800) << "a draw does not pause";
        const int16_t image =
            right.Slot[right.FirstConcealed + right.ConcealedCount - 1].ImageIndex;
        const plat::Millis before = world.Loop().Now();
        Discard(3, 0x43);
        EXPECT_GE(world.Loop().Now() - before, 1000) << "the enlarged discard holds a second";
        pool.push_back(image);
        EXPECT_EQ(c().table.PendingDiscardImage, image);
        const test::SceneItem tile = test::TileScene(c())[static_cast<size_t>(image)];
        const PoolPlace at = test::PoolPlaceAt(3, n, start, size, scale);
        EXPECT_EQ(tile.left, at.x) << n;
        EXPECT_EQ(tile.top, at.y) << n;
        EXPECT_EQ(tile.picture, test::TilePictureLabel(c(), TilePicture(3, 0x43)));
    }
    EXPECT_EQ(right.ConcealedCount, 13);
    // Within a column the older tile lies over the newer; the third column over the second.
    const auto tiles = test::TileScene(c());
    auto place = [&](size_t n) { return tiles[static_cast<size_t>(pool[n])].place; };
    EXPECT_GT(place(8), place(9));
    EXPECT_GT(place(9), place(15));
    EXPECT_GT(place(16), place(8));

    // A seat with no tile in its row discards nothing that can be shown; its pool keeps the
    // discard's place all the same.
    auto next = [&](int side) {
        return PoolPlace{seat(side).NextDiscardX, seat(side).NextDiscardY};
    };
    const PoolPlace left = next(1);
    c().table.custom[1].ConcealedCount = 0;
    Discard(1, 0x43);
    EXPECT_FALSE(Ended());
    EXPECT_EQ(c().table.PendingDiscardImage, -1);
    EXPECT_EQ(seat(1).ConcealedCount, 0);
    const TileExtent pool1 = ScaledTileSize(TileSize::Wall, 1, scale);
    EXPECT_EQ(next(1),
              NextPoolPlace(1, left, {seat(1).DiscardRowX, seat(1).DiscardRowY}, pool1, scale));
    // A claim of that discard lays no image, and the discarder's pool gives the place back.
    const int cursor = seat(2).MeldCursor;
    Claim(2, ClaimPeng, 0x43);
    EXPECT_FALSE(Ended());
    EXPECT_EQ(seat(2).MeldCursor, cursor + 3);
    EXPECT_EQ(seat(2).Slot[cursor].ImageIndex, -1);
    EXPECT_EQ(next(1), left);

    // A last slot without an image: no tile moves or changes its picture.
    SeatRecord& row = c().table.custom[3];
    const int count = row.ConcealedCount;
    ASSERT_GT(count, 0);
    row.Slot[row.FirstConcealed + count - 1].ImageIndex = -1;
    const auto before = test::TileScene(c());
    const int16_t listed = c().table.Side3PileCount;
    Discard(3, 0x44);
    EXPECT_FALSE(Ended());
    EXPECT_EQ(c().table.PendingDiscardImage, -1);
    EXPECT_EQ(seat(3).ConcealedCount, count - 1);
    EXPECT_EQ(next(3), test::PoolPlaceAt(3, 18, start, size, scale))
        << "the eighteenth place passed";
    EXPECT_EQ(c().table.Side3PileCount, listed + 1);
    const auto after = test::TileScene(c());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].picture, before[i].picture) << after[i];
        EXPECT_EQ(after[i].left, before[i].left) << after[i];
        EXPECT_EQ(after[i].top, before[i].top) << after[i];
    }
}

// Figure codes without a head digit show head 0; dice of any sign break the wall inside the
// ring.
TEST_P(Watching, AFigureCodeWithoutAHeadAndDiceOfAnySign) {
    const std::array<std::array<int16_t, 2>, 3> dice = {{{-7, -3}, {-1, 20}, {300, -301}}};
    for (const auto& d : dice) {
        SCOPED_TRACE(std::to_string(d[0]) + " " + std::to_string(d[1]));
        Dispatch(TableReset(2, {d[0], d[1], kSpecial, 0}));
        const std::string figures[4] = {"m", "w0", "", "x"};
        for (int i = 0; i < 4; ++i) {
            const uint8_t bit = static_cast<uint8_t>(1 << i);
            test::Player p = *kWatchedPlayers[i];
            p.figure = figures[i];
            Dispatch(
                test::PlayerInfo(bit, p).Little64(kInfoUserIdAt, PlayerNumber(bit, watched())));
        }
        for (int i = 0; i < 4; ++i)
            Dispatch(Snapshot(static_cast<uint8_t>(1 << i), {.back = 143}, {}));
        ASSERT_FALSE(Ended());
        EXPECT_TRUE(c().restore.TableLive);
        for (int side = 0; side < 4; ++side)
            EXPECT_EQ(c().roster.RoundSeats[side].PicIndex, "0") << side;
        EXPECT_GE(c().table.WallFront, 0);
        EXPECT_LT(c().table.WallFront, 144);
        EXPECT_EQ(c().table.WallFront % 2, 0);
        EXPECT_EQ(c().table.WallBack, (c().table.WallFront + 142) % 144);
        int standing = 0;
        for (const test::SceneItem& tile : test::TileScene(c()))
            standing += tile.visible ? 1 : 0;
        EXPECT_EQ(standing, 144);
    }
}

TEST_P(Watching, AWholeHandWithEveryClaimOnEverySide) {
    Seat(1, {3, 4});
    ASSERT_TRUE(c().restore.TableLive);
    const size_t sentBefore = Sent().size();
    Dispatch(test::Cmd(CmdHandStart).Seat(1).Values({3, 4, 2, 5}));
    Dispatch(test::Cmd(CmdSpecialTile).Values({0, 0, kSpecial, 0}));
    // The deal: three rounds of four, then one each; nobody's tiles are told.
    for (int round = 0; round < 3; ++round)
        for (int side = 0; side < 4; ++side)
            Dispatch(test::Cmd(CmdDealTiles).Seat(BitOf(side)));
    for (int side = 0; side < 4; ++side)
        Draw(side);
    for (int side = 0; side < 4; ++side) {
        ASSERT_EQ(seat(side).ConcealedCount, 13) << side;
        for (int j = seat(side).FirstConcealed; j < seat(side).FirstConcealed + 13; ++j)
            EXPECT_EQ(m().MJ_Image[seat(side).Slot[j].ImageIndex].GetPicture().Source(),
                      test::TilePictureLabel(c(), StandingBack(side)))
                << "every row shows its backs, the watched one too";
    }

    // Each side in turn: three flowers, then every kind of claim, with the draws and discards
    // round them, the melds standing past the flowers; the right seat's pool passes its ninth and
    // seventeenth tiles.
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        const int before = (side + 3) % 4;
        for (int16_t flower : {0x01, 0x16, 0x17})
            Dispatch(test::Cmd(CmdFlowerReplaced)
                         .Seat(BitOf(side))
                         .Values({static_cast<int16_t>(BitOf(side) << 8), 0, flower, 0}));
        Draw(before);
        Discard(before, 0x31);
        Claim(side, ClaimPeng, 0x31);
        EXPECT_EQ(seat(side).Slot[seat(side).MeldCursor - 3].SlotState, SlotPeng);
        ExpectMeldsApart(c(), side);
        Discard(side, 0x12);
        Draw(side);
        Claim(side, ClaimAddedGang, 0x31);
        Draw(side);
        Discard(side, 0x13);
        Draw(before);
        Discard(before, 0x14);
        // A ting takes no tile: the row, the melds and the discarder's pool stay as they were.
        const SeatRecord ting = seat(side);
        const PoolPlace pool{seat(before).NextDiscardX, seat(before).NextDiscardY};
        Claim(side, ClaimTing, 0x14);
        EXPECT_EQ(seat(side).MeldCursor, ting.MeldCursor);
        EXPECT_EQ(seat(side).FirstConcealed, ting.FirstConcealed);
        EXPECT_EQ(seat(side).ConcealedCount, ting.ConcealedCount);
        EXPECT_EQ(seat(side).Slot, ting.Slot);
        EXPECT_EQ((PoolPlace{seat(before).NextDiscardX, seat(before).NextDiscardY}), pool);
        Discard(side, 0x16);
        Draw(before);
        Discard(before, 0x17);
        Claim(side, ClaimExposedGang, 0x17);
        Draw(side);
        Discard(side, 0x21);
        Draw(side);
        Claim(side, ClaimConcealedGang, 0x22);
        Draw(side);
        Discard(side, 0x24);
        Draw(side);
        Claim(side, ClaimAddedGang, 0x15);
        Draw(side);
        Claim(side, ClaimAddedGang, kSpecial);
        Draw(side);
        Discard(side, 0x25);
        EXPECT_EQ(seat(side).FlowerAreaCount, 1);
        EXPECT_EQ(seat(side).ShownTileCount, 1);
        ExpectMeldsApart(c(), side);
        EXPECT_EQ(seat(side).MeldCursor, (side == 0 ? 3 : 4) + 9) << "a peng and two gangs";
        EXPECT_GE(seat(side).ConcealedCount, 1);
        ASSERT_FALSE(Ended());
    }
    while (c().table.Side3PileCount < 17) {
        Draw(3);
        Discard(3, 0x26);
    }
    EXPECT_EQ(c().table.Side3PileCount, 17);

    // A hu, then the hand end and the board.
    Claim(2, ClaimHu, 0x26);
    EXPECT_EQ(c().table.WinnerSide, 2);
    for (int side = 0; side < 4; ++side)
        Dispatch(test::Cmd(CmdHandEnd).Seat(BitOf(side)).Values({0, 1, 0, 0}));
    for (int side = 0; side < 4; ++side)
        Dispatch(test::Cmd(CmdSettlement).Seat(BitOf(side)).Values({1, 244, 0, 1}));
    AdvanceSeconds(3);
    ASSERT_FALSE(Ended());
    EXPECT_TRUE(c().Score.Visible());
    for (int side = 0; side < 4; ++side)
        EXPECT_FALSE(c().Score.ID[side].Caption().empty());

    // The voices carry each speaker's variant: 2 for a woman, 3 for a man.
    int voices = 0;
    for (const std::string& file : Sounds()) {
        const size_t v = file.rfind("/v27");
        if (v == std::string::npos) continue;
        ++voices;
        // v, the set "27", the part "00", the sex, the variant.
        const char variant = file[v + 7];
        EXPECT_TRUE(variant == '2' || variant == '3') << file;
    }
    EXPECT_GT(voices, 0);
    for (size_t i = sentBefore; i < Sent().size(); ++i)
        EXPECT_EQ(Sent()[i].rec.cmd, CmdKeepAlive) << "a spectator sends nothing else";
}

// A spectator's table restored with a peng on the watched seat and one on the left seat (the table
// reset, then a snapshot per seat); then each of the two pengs a discard. The new meld lies next to
// the restored one, at the places a watched hand without a restore gives its second meld, and the
// row has moved on past it: no face-down tile and no meld tile covers another.
TEST_P(Watching, APengAfterARestoreLiesNextToTheRestoredMeldAndTheRowMovesOn) {
    constexpr int16_t kRestored = 0x83, kClaimed = 0x31;
    std::array<SeatTiles, 4> seats{};
    for (int side = 0; side < 4; ++side) {
        const bool melded = side <= 1;
        seats[static_cast<size_t>(BitIndexOf(BitOf(side)))] = {
            melded ? std::vector<int16_t>(3, kRestored) : std::vector<int16_t>{},
            Hidden(melded ? 10 : 13), 1};
    }
    Seat(1, {3, 4}, {.drawn = 60, .back = 143}, seats);
    ASSERT_TRUE(c().restore.TableLive);
    const RowScale rs{c().win.ScreenScaleX, c().win.ScreenScaleY};
    for (int side : {0, 1}) {
        SCOPED_TRACE("side " + std::to_string(side));
        const int before = (side + 3) % 4;
        Draw(before);
        Discard(before, kClaimed);
        const int cursor = seat(side).MeldCursor;
        Claim(side, ClaimPeng, kClaimed);
        ASSERT_FALSE(Ended());
        ASSERT_EQ(seat(side).MeldCursor, cursor + 3);
        // In play the first meld takes slots 1-3 on the watched seat, 2-4 on the others, and the
        // second the three after them.
        const int firstMeld = side == 0 ? 1 : 2;
        for (int i = 0; i < 3; ++i) {
            const int restored = cursor - 2 - 3 + i, claimed = cursor - 2 + i;
            for (const auto& [slot, at] :
                 {std::pair{restored, ClaimedMeldAt(side, firstMeld + i, seat(side), rs, true)},
                  std::pair{claimed,
                            ClaimedMeldAt(side, firstMeld + 3 + i, seat(side), rs, true)}}) {
                const plat::Image& tile = m().MJ_Image[seat(side).Slot[slot].ImageIndex];
                EXPECT_NEAR(tile.Left(), at.left, 0.01) << "slot " << slot;
                EXPECT_NEAR(tile.Top(), at.top, 0.01) << "slot " << slot;
            }
        }
        ExpectMeldsApart(c(), side);
    }
}

// A seat whose meld cursor has run to the end of its slots (the server sent more claims than a
// hand holds): a claim lays what fits, touches no slot outside the seat's, and a discard with no
// slot to go to stays in its discarder's pool; the client goes on.
TEST_P(Watching, AClaimWithNoRoomLaysWhatFitsAndLeavesTheOtherSeatsAlone) {
    Seat(1, {3, 4});
    Dispatch(test::Cmd(CmdHandStart).Seat(1).Values({3, 4, 2, 5}));
    for (int round = 0; round < 3; ++round)
        for (int side = 0; side < 4; ++side)
            Dispatch(test::Cmd(CmdDealTiles).Seat(BitOf(side)));
    struct NoRoom {
        int16_t action;
        int cursor;
        bool discardTaken;  // the discard has a slot (a peng) or a tile to lie on (a gang)
    };
    const NoRoom cases[] = {
        {ClaimPeng, 21, true},           {ClaimPeng, 22, false},
        {ClaimExposedGang, 22, true},    {ClaimExposedGang, 23, false},
        {ClaimConcealedGang, 24, false}, {ClaimAddedGang, 25, false},
    };
    for (const NoRoom& e : cases) {
        SCOPED_TRACE(std::to_string(e.action) + " at cursor " + std::to_string(e.cursor));
        Draw(3);
        const PoolPlace before{seat(3).NextDiscardX, seat(3).NextDiscardY};
        Discard(3, 0x31);
        SeatRecord& row = c().table.custom[1];
        row.MeldCursor = static_cast<int16_t>(e.cursor);
        const int count = row.ConcealedCount;
        const auto others = std::array{seat(0).Slot, seat(2).Slot, seat(3).Slot};
        Claim(1, e.action, 0x31);
        ASSERT_FALSE(Ended()) << tc->app->EndReason();
        EXPECT_EQ(seat(1).MeldCursor, e.cursor + (e.action == ClaimAddedGang ? 0 : 3));
        const int taken = e.action == ClaimPeng            ? 2
                          : e.action == ClaimExposedGang   ? 3
                          : e.action == ClaimConcealedGang ? 4
                                                           : 1;
        EXPECT_EQ(seat(1).ConcealedCount, count - taken);
        EXPECT_EQ((std::array{seat(0).Slot, seat(2).Slot, seat(3).Slot}), others);
        const PoolPlace pool{seat(3).NextDiscardX, seat(3).NextDiscardY};
        if (e.action == ClaimPeng || e.action == ClaimExposedGang) {
            EXPECT_EQ(pool == before, e.discardTaken) << "the discard goes back from the pool";
        }
        // The row is dealt again for the next case.
        row.FirstConcealed = 4;
        row.ConcealedCount = 0;
        for (int round = 0; round < 3; ++round)
            Dispatch(test::Cmd(CmdDealTiles).Seat(BitOf(1)));
    }
}

std::string WatchedName(const ::testing::TestParamInfo<uint8_t>& info) {
    return "seat" + std::to_string(info.param);
}
INSTANTIATE_TEST_SUITE_P(EachSeat, Watching, ::testing::Values(1, 2, 4, 8), WatchedName);

}  // namespace
}  // namespace restoretest
