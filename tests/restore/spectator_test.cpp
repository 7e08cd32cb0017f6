// A watched table as a spectator's client follows it: seated from the table reset, the four
// players' information and the four snapshots, then a whole hand of the server's commands with
// the watched player at each seat: the deal and the draws, discards on every side, claims of
// every kind on every side, flowers, the hand end and the result board. Nothing is sent but
// keep-alives.
#include <gtest/gtest.h>

#include <string>

#include "platform/sound/recording_sound.h"
#include "restore/restore_fixture.h"
#include "support/seating.h"

namespace restoretest {
namespace {

constexpr uint64_t kWatchedNumber = 77;
// The four players by seat bit 1, 2, 4, 8, and their numbers.
const test::Player* const kPlayers[4] = {&test::seated::kAlice, &test::seated::kBob,
                                         &test::seated::kMe, &test::seated::kCarol};
constexpr uint8_t kSpecial = 0x23;

class Watching : public ::testing::TestWithParam<uint8_t>, public test::TableClient {
  protected:
    Watching()
        : TableClient(
              {.stage = test::Stage::Welcomed, .account = "watcher", .commandLine = [](int port) {
                   return "watcher$tk$127.0.0.1$" + std::to_string(port) + "$二号桌$" +
                          std::to_string(kWatchedNumber);
               }}) {}
    void SetUp() override { ASSERT_TRUE(connected); }

    uint8_t watched() const { return GetParam(); }
    uint64_t NumberOf(uint8_t bit) const { return bit == watched() ? kWatchedNumber : 100 + bit; }
    const SeatRecord& seat(int side) { return c().table.custom[side]; }
    // The seat bit of a view side as the watched seat sees it.
    uint8_t BitOf(int side) const {
        const int index = (BitIndexOf(watched()) + 4 - side) % 4;
        return static_cast<uint8_t>(1 << index);
    }
    static int BitIndexOf(uint8_t bit) { return bit == 1 ? 0 : bit == 2 ? 1 : bit == 4 ? 2 : 3; }

    // The series that seats a spectator: the table reset, the players, the snapshots.
    void Seat(int dealerBit, std::array<int16_t, 2> dice) {
        Dispatch(TableReset(static_cast<uint8_t>(dealerBit), {dice[0], dice[1], kSpecial, 0}));
        for (int i = 0; i < 4; ++i) {
            const uint8_t bit = static_cast<uint8_t>(1 << i);
            Dispatch(test::PlayerInfo(bit, *kPlayers[i])
                         .Gbk(kInfoVoiceSetAt, "27")
                         .Little64(kInfoUserIdAt, NumberOf(bit)));
        }
        for (int i = 0; i < 4; ++i)
            Dispatch(Snapshot(static_cast<uint8_t>(1 << i), {.drawn = 0, .back = 143}, {}));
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
        const test::Player& p = *kPlayers[BitIndexOf(bit)];
        EXPECT_EQ(seat(side).SeatBit, bit);
        EXPECT_EQ(seat(side).name, p.account);
        EXPECT_EQ(cl.dispatch.PlayerInfo[side].NickName, p.nickName);
        EXPECT_EQ(cl.dispatch.PlayerInfo[side].VoiceVariant, p.sex == 0 ? 2 : 3);
        EXPECT_EQ(m().Nid[side].Caption(), "[" + p.title + "] " + p.nickName);
        EXPECT_EQ(cl.Score.ID[side].Caption(), p.nickName);
        EXPECT_EQ(cl.dispatch.RoundSeats[side].name, p.nickName);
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

    // Each side in turn: a flower, then every kind of claim, with the draws and discards round
    // them; the right seat's pool passes its ninth and seventeenth tiles.
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        const int before = (side + 3) % 4;
        Dispatch(test::Cmd(CmdFlowerReplaced)
                     .Seat(BitOf(side))
                     .Values({static_cast<int16_t>(BitOf(side) << 8), 0, 0x01, 0}));
        Draw(before);
        Discard(before, 0x31);
        Claim(side, ClaimPeng, 0x31);
        EXPECT_EQ(seat(side).Slot[seat(side).MeldCursor - 3].SlotState, SlotPeng);
        Discard(side, 0x12);
        Draw(side);
        Claim(side, ClaimAddedGang, 0x31);
        Draw(side);
        Discard(side, 0x13);
        Draw(before);
        Discard(before, 0x14);
        Claim(side, ClaimTing, 0x14);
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
        EXPECT_EQ(seat(side).MeldCursor, (side == 0 ? 3 : 4) + 12);
        EXPECT_GE(seat(side).ConcealedCount, 1);
        ASSERT_FALSE(Ended());
    }
    for (int k = 0; c().table.Side3PileCount < 17; ++k) {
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

std::string WatchedName(const ::testing::TestParamInfo<uint8_t>& info) {
    return "seat" + std::to_string(info.param);
}
INSTANTIATE_TEST_SUITE_P(EachSeat, Watching, ::testing::Values(1, 2, 4, 8), WatchedName);

}  // namespace
}  // namespace restoretest
