// A hand as the server plays it: the hand start, the deal and the draws, the turns with their
// offered actions and countdowns, the discards and the end of the tile flow; what the client
// sends (byte for byte, and when), and what the table shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "connection/lobby_link.h"
#include "connection/roster_state.h"
#include "dispatch/dispatcher.h"
#include "dispatch/state.h"
#include "props/state.h"
#include "support/files.h"
#include "support/scene.h"
#include "support/seating.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "table/turn_state.h"
#include "window/anigif/frame_strip.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace {

using test::Cmd;
using test::PacketBuilder;
using namespace test::seated;

constexpr uint8_t kEcho[2] = {0x5A, 0xA5};
// Seat bits by view side: the own seat 4, bob left, alice across, carol right.
constexpr uint8_t kSide[4] = {4, 2, 1, 8};
// The own tiles in the order dealt: 東 3筒 9万 發 1条 2筒 5万 5万 8条 北 1筒 7条 3条, then 6万.
constexpr std::array<int16_t, 14> kOwnTiles = {0x11, 0x83, 0x49, 0x16, 0x21, 0x82, 0x45,
                                               0x45, 0x28, 0x14, 0x81, 0x27, 0x23, 0x46};

// A server packet; every one carries the same echo token.
PacketBuilder Srv(int16_t cmd) {
    return Cmd(cmd).Echo(kEcho[0], kEcho[1]);
}
// A turn: the seat, the offer and the seconds of the countdown.
PacketBuilder Turn(uint8_t seat, int16_t offer, uint8_t seconds) {
    return Srv(CmdTurn).Seat(seat).Values({offer, 0, 0, 0}).Byte(100, seconds);
}

// The bytes the client sends for a command of the own seat with its four values.
Packet Outgoing(int16_t cmd, std::array<int16_t, 4> values) {
    Packet p{};
    p[3] = static_cast<uint8_t>(cmd);
    p[6] = kOwnSeat;
    for (int i = 0; i < 4; ++i) {
        p[8 + 2 * i] = static_cast<uint8_t>(static_cast<uint16_t>(values[i]) >> 8);
        p[9 + 2 * i] = static_cast<uint8_t>(values[i] & 0xFF);
    }
    p[260] = kEcho[0];
    p[261] = kEcho[1];
    return p;
}
const Packet kPass = Outgoing(CmdClaim, {1, 0, 0, 0});

class HandFlow : public ::testing::Test, public test::TableClient {
  protected:
    HandFlow() : TableClient({.stage = test::Stage::Welcomed}) {}
    void SetUp() override {
        ASSERT_TRUE(connected);
        SeatTable(*this);
    }

    SeatRecord& own() { return c().table.custom[0]; }
    // The packets of a command the client has sent so far, as bytes.
    std::vector<Packet> Out(int16_t cmd) {
        std::vector<Packet> out;
        for (const auto& s : Sent(cmd))
            out.push_back(s.bytes);
        return out;
    }
    // Sent packets of the turn's answers (claims and discards) in the order they left.
    std::vector<Packet> Answers() {
        std::vector<Packet> out;
        for (const auto& s : Sent())
            if (s.rec.cmd == CmdClaim || s.rec.cmd == CmdDiscard) out.push_back(s.bytes);
        return out;
    }
    // A turn arrives and the clock runs tick by tick until the client has answered it: the time
    // from the turn's arrival to the first answer's, or -1 when none comes within 30 seconds.
    plat::Millis AnswerTime(const Packet& turn) {
        const size_t before = Answers().size();
        const plat::Millis sent = world.Loop().Now();
        Send(turn);
        if (!world.RunUntil([&] { return Answers().size() > before; }, test::Seconds(30),
                            test::kTickMs))
            return -1;
        return world.Loop().Now() - sent;
    }

    // The hand start with the own seat as the dealer, dice 3, 4, 2, 5.
    void StartHand(uint8_t doubling = 0) {
        Dispatch(Srv(CmdHandStart).Seat(kOwnSeat).Values({3, 4, 2, 5}).Byte(18, doubling));
    }
    // The deal from the own seat round the table: three rounds of four, one more each, and the
    // dealer's fourteenth; the others' tiles are not known.
    void DealAll() {
        size_t next = 0;
        const int order[4] = {0, 3, 2, 1};
        for (int round = 0; round < 3; ++round)
            for (int side : order) {
                std::array<int16_t, 4> codes{};
                if (side == 0)
                    for (auto& code : codes)
                        code = kOwnTiles[next++];
                Dispatch(Srv(CmdDealTiles).Seat(kSide[side]).Values(codes));
            }
        for (int side : order)
            Draw(side, side == 0 ? kOwnTiles[next++] : 0);
        Draw(0, kOwnTiles[next++]);
    }
    void Draw(int side, int16_t code) {
        Dispatch(Srv(CmdDrawTile).Seat(kSide[side]).Values({0, 0, 0, code}));
    }
    void StartAndDeal() {
        StartHand();
        DealAll();
    }
    // The own hand is the dealer's fourteen; the right seat draws and discards, and the own
    // seat holds 13 again after its own discard announced.
    void OwnDiscardAnnounced(int16_t code) {
        Dispatch(Srv(CmdDiscard).Seat(kOwnSeat).Values({0, 0, 0, code}));
    }
    // The hand dealt and played to its end; then every other hand made known. Once all are
    // known the own row turns up with its flat faces for a player, and with its large faces at
    // the reveal size on a watched table (the reveal's branch in the dispatcher decides).
    void ExpectOwnRowRevealed(bool watching) {
        StartAndDeal();
        test::SetSpectating(c(), watching);
        for (int side = 1; side <= 3; ++side)
            while (c().table.custom[side].ConcealedCount > 0)
                Dispatch(Srv(CmdRevealTiles).Seat(kSide[side]).Values({0x21, 0x22, 0x23, 0x24}));
        const SeatRecord& row = own();
        ASSERT_EQ(row.ConcealedCount, 14);
        const std::vector<test::SceneItem> tiles = test::TileScene(c());
        const int set = watching ? 4 : 0;
        const float height = ScaledInt(watching ? 60 : 78, c().win.ScreenScaleY);
        for (int j = row.FirstConcealed; j < row.FirstConcealed + row.ConcealedCount; ++j) {
            const test::SceneItem& tile = tiles[static_cast<size_t>(row.Slot[j].ImageIndex)];
            EXPECT_EQ(tile.picture, test::TilePictureLabel(c(), TilePicture(set, row.Slot[j].Code)))
                << j;
            EXPECT_EQ(tile.height, height) << j;
        }
    }
};

TEST_F(HandFlow, AHandFromTheStartToTheEndOfTheTileFlow) {
    const int handStarts = lobby.CountPosted(LobbyMsgHandStarted);
    StartHand(1);
    EXPECT_EQ(lobby.CountPosted(LobbyMsgHandStarted), handStarts + 1);
    EXPECT_EQ(c().hand.juNum, 1);
    EXPECT_EQ(own().DealerFlag, -1);
    // Dealer on the own side with 3, 4, 2, 5: the wall breaks at 96, the back at 94.
    EXPECT_EQ(c().table.WallFront, 96);
    EXPECT_EQ(c().table.WallBack, 94);
    EXPECT_EQ(c().hand.DiceMultiplier, 1);
    EXPECT_EQ(m().lblDifen.Caption(), "7");
    EXPECT_TRUE(m().imgBeishu.Visible());
    EXPECT_EQ(m().imgsezi[0].GetPicture().Source(),
              ResourceLabel("GIF", c().win.SmallDicePictureIds[1]));
    EXPECT_EQ(m().imgsezi[1].GetPicture().Source(),
              ResourceLabel("GIF", c().win.SmallDicePictureIds[4]));
    for (int b = 0; b < 5; ++b) {
        EXPECT_FALSE(m().Operation[b].Visible()) << b;
        EXPECT_FALSE(m().Operation[b].Enabled()) << b;
    }
    EXPECT_TRUE(m().Host.Visible());
    EXPECT_EQ(c().hand.HandPlaying, -1);

    DealAll();
    Dispatch(Srv(CmdSpecialTile).Values({0, 0, 0x15, 0x23}));
    EXPECT_EQ(own().ConcealedCount, 14);
    for (int side = 1; side < 4; ++side)
        EXPECT_EQ(c().table.custom[side].ConcealedCount, 13) << side;
    EXPECT_EQ(c().hand.SpecialTile, 0x15);

    // The dealer's first turn: nothing offered, a discard due; the countdown runs out and the
    // client passes, then discards the last concealed tile.
    Dispatch(Turn(kOwnSeat, 0, 10));
    EXPECT_EQ(c().table.ClaimOffered, -1);
    EXPECT_TRUE(m().Time_Img.Visible());
    // Ten seconds; the countdown slot has been idle, so it has taken the first one at once.
    EXPECT_EQ(m().Number.Caption(), "9");
    for (int b = 1; b < 5; ++b)
        EXPECT_TRUE(m().Operation[b].Visible()) << b;
    const TileSlot last = own().Slot[own().FirstConcealed + 13];
    AdvanceSeconds(9.5);
    EXPECT_TRUE(Answers().empty());
    AdvanceSeconds(1);
    EXPECT_EQ(
        Answers(),
        (std::vector<Packet>{
            kPass, Outgoing(CmdDiscard, {0, 0, 0, static_cast<int16_t>(last.Code | 0x4000)})}));
    EXPECT_EQ(own().ConcealedCount, 13);
    EXPECT_EQ(c().table.PendingDiscardImage, last.ImageIndex);
    EXPECT_FALSE(m().Time_Img.Visible());
    OwnDiscardAnnounced(last.Code);
    EXPECT_EQ(c().table.PendingDiscard, last.Code);

    // The right seat's turn: the clock moves below the image at the right side (the slot ran
    // under a second ago, so it shows the whole 12 until its next second); it draws and
    // discards, and the own seat is offered a peng, which it lets pass.
    Dispatch(Turn(kSide[3], 0, 12));
    EXPECT_EQ(m().Time_Img.Left(), m().WoQiu.Left());
    EXPECT_EQ(m().Number.Caption(), "12");
    Draw(3, 0);
    Dispatch(Srv(CmdDiscard).Seat(kSide[3]).Values({0, 0, 0, 0x45}));
    EXPECT_EQ(c().table.custom[3].ConcealedCount, 13);
    EXPECT_EQ(c().hand.LastDiscarderSeat, kSide[3]);
    Dispatch(Turn(kOwnSeat, 0x09, 5));
    EXPECT_TRUE(m().Operation[1].Enabled());
    EXPECT_TRUE(m().Operation[4].Enabled());
    AdvanceSeconds(7);
    EXPECT_EQ(Answers().size(), 3u);
    EXPECT_EQ(Answers().back(), kPass);
    EXPECT_FALSE(m().Operation[1].Visible());

    // The top seat's turn ends the flow: its claim, a flower replaced and the tiles made known
    // reach the table's procedures; the first reveal lets the player peek at the wall.
    Dispatch(Turn(kSide[2], 0, 12));
    Draw(2, 0);
    Dispatch(Srv(CmdClaim).Seat(kSide[2]).Values({128, 0x45, 0, 0}));
    EXPECT_EQ(c().table.HuCount, 1);
    EXPECT_TRUE(m().Speak[1].Visible());  // the top seat's bubble
    Dispatch(Srv(CmdRevealTiles).Seat(kSide[1]).Values({1, 2, 3, 4}).Bytes(16, {0x12, 0x25}));
    EXPECT_EQ(c().hand.WallPeekCount, 2);
    EXPECT_EQ(c().hand.WallPeekTiles[0], 0x12);
    AdvanceSeconds(20);
    // Nothing more was answered for the player.
    EXPECT_EQ(Answers().size(), 3u);
    EXPECT_FALSE(Ended());
}

// The countdown move at expiry, in the states a turn can leave it.
TEST_F(HandFlow, TheCountdownMoveAnswersOncePerCountdown) {
    struct Case {
        const char* name;
        int16_t offer;
        bool discardTurn;      // the own hand holds 14 (else 13 after the own discard)
        int16_t flagged;       // flagged tiles of the hand
        bool passAlreadySent;  // the player answered before the expiry
        bool passExpected, discardExpected;
    };
    const Case cases[] = {
        {"claim offer", 0x09, false, 0, false, true, false},
        {"own turn", 0, true, 0, false, true, true},
        {"own turn answered", 0, true, 0, true, false, true},
        {"flagged tile makes the hand full", 0x01, false, 1, false, true, true},
    };
    StartAndDeal();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (!k.discardTurn && own().ConcealedCount == 14) {
            // The player's own discard as the server announces it.
            --own().ConcealedCount;
            test::SetDiscardAwaited(c(), false);
        }
        if (k.discardTurn && own().ConcealedCount == 13) Draw(0, 0x46);
        test::SetFlaggedTileCount(c(), k.flagged);
        // Repeated expiries would press the boss key; each case starts without one.
        test::SetTimeoutCount(c(), 0);
        const size_t before = Answers().size();
        Dispatch(Turn(kOwnSeat, k.offer, 3));
        if (k.passAlreadySent) test::SetClaimSent(c());
        const TileSlot last = own().Slot[own().FirstConcealed + own().ConcealedCount - 1];
        AdvanceSeconds(2.7);
        EXPECT_EQ(Answers().size(), before);
        AdvanceSeconds(10);
        std::vector<Packet> expected;
        if (k.passExpected) expected.push_back(kPass);
        if (k.discardExpected)
            expected.push_back(
                Outgoing(CmdDiscard, {0, 0, 0, static_cast<int16_t>(last.Code | 0x4000)}));
        std::vector<Packet> answers = Answers();
        answers.erase(answers.begin(), answers.begin() + static_cast<long>(before));
        EXPECT_EQ(answers, expected);
        for (int b = 0; b < 5; ++b) {
            EXPECT_FALSE(m().Operation[b].Visible()) << b;
            EXPECT_FALSE(m().Gang[b].Visible()) << b;
        }
        if (k.discardExpected) {
            const plat::Image& tile = m().MJ_Image[last.ImageIndex];
            EXPECT_EQ(tile.Width(), 36);
            EXPECT_EQ(tile.Height(), 50);
            EXPECT_EQ(c().table.ClaimOffered, 0);
            // The server announces the discard.
            OwnDiscardAnnounced(last.Code);
        }
        test::SetFlaggedTileCount(c(), 0);
    }
    EXPECT_FALSE(Ended());
}

TEST_F(HandFlow, ATurnTheServerEndsEarlyIsNotAnsweredLater) {
    StartAndDeal();
    Dispatch(Turn(kOwnSeat, 0, 5));
    AdvanceSeconds(3);
    // The server moves on: another seat's turn takes the clock over.
    Dispatch(Turn(kSide[3], 0, 4));
    AdvanceSeconds(20);
    EXPECT_TRUE(Answers().empty());
    EXPECT_FALSE(m().Time_Img.Visible());
}

// The countdown slot is paced by the clock alone: its second mark is set only by its own runs.
// A turn that finds the slot idle for a second takes its first second at once and is answered
// its N seconds after it arrived, within the server's time; a turn that finds the slot run under
// a second ago goes on with that second, and is answered more than N and at most N + 1 seconds
// after it. Each countdown answers once, also when a new turn restarts it.
TEST_F(HandFlow, TheCountdownMoveLeavesByTheClockOncePerCountdown) {
    // What the move's packets may take beyond the countdown: the turn waits up to two ticks
    // for the receive slot, the answer one tick for the send slot.
    constexpr plat::Millis kWay = test::Ticks(3);
    StartAndDeal();

    // The dealer's turn of 4 seconds on an idle slot: a pass and the discard, 4 seconds on.
    const plat::Millis idle = AnswerTime(Turn(kOwnSeat, 0, 4));
    EXPECT_GE(idle, test::Seconds(4));
    EXPECT_LE(idle, test::Seconds(4) + kWay);
    AdvanceTicks(1);
    ASSERT_EQ(Answers().size(), 2u);
    OwnDiscardAnnounced(static_cast<int16_t>(Sent(CmdDiscard).back().rec.value[3] & 0xFF));
    AdvanceSeconds(2);

    // Half a second into the right seat's countdown the own seat is offered a peng for 4
    // seconds: the countdown goes on with the second the slot is in, and the pass leaves more
    // than 4 seconds after the offer and no more than 4.5.
    Dispatch(Turn(kSide[3], 0, 9));
    AdvanceSeconds(0.5);
    const plat::Millis busy = AnswerTime(Turn(kOwnSeat, 0x09, 4));
    EXPECT_GT(busy, test::Seconds(4));
    EXPECT_LE(busy, test::Seconds(4.5));
    EXPECT_EQ(Answers().back(), kPass);
    AdvanceSeconds(2);

    // A new offer 2.5 seconds into a countdown restarts it, half a second into the slot's
    // second: one pass, more than 4 and no more than 4.5 seconds after the new offer, and none
    // for the first.
    Dispatch(Turn(kOwnSeat, 0x09, 4));
    AdvanceSeconds(2.5);
    const plat::Millis restarted = AnswerTime(Turn(kOwnSeat, 0x09, 4));
    EXPECT_GT(restarted, test::Seconds(4));
    EXPECT_LE(restarted, test::Seconds(4.5));
    AdvanceSeconds(20);
    EXPECT_EQ(Answers().size(), 4u);
    EXPECT_FALSE(Ended());
}

// The hand start tumbles the dice with short waits that let other events run. The scheduler's
// tick never runs inside itself, but an event handler that reaches the dispatcher meanwhile
// starts a dispatch inside the hand start's: the trace marks that dispatch, and only that one.
TEST_F(HandFlow, ADispatchStartedInsideAnotherIsMarkedInTheTrace) {
    EXPECT_FALSE(tc->TraceHas("nested dispatch"));
    std::function<void()> watch = [&] {
        if (m().Sai_Image[0].Visible()) {
            // A command that only the props plug-in takes: without one it is dropped.
            MessageRecord rec;
            rec.cmd = 42;
            Packet msg{};
            msg[kCommandAt] = 42;
            DispatchCommand(c(), rec, msg);
            return;
        }
        world.Loop().ScheduleAt(world.Loop().Now() + 1, watch, this);
    };
    watch();
    StartHand();
    Dispatch(Srv(CmdPlayerReady).Gbk(kReadyNameAt, "alice"));
    world.Loop().CancelOwner(this);
    EXPECT_EQ(tc->TraceCount("nested dispatch of command 42 inside command 4"), 1);
    EXPECT_EQ(c().hand.juNum, 1) << "the hand started";
    EXPECT_FALSE(tc->TraceHas("inside command 23"));
    EXPECT_FALSE(Ended());
}

// A turn of the own seat with no concealed tile and no gang or hu to choose is answered at once.
TEST_F(HandFlow, ATurnWithoutAChoiceIsAnsweredAtOnce) {
    struct Case {
        int16_t offer;
        std::vector<Packet> answers;
        bool countdown;
    };
    const Case cases[] = {
        {0x01, {kPass, Outgoing(CmdDiscard, {0, 0, 0, 0})}, false},
        {0x09, {kPass}, false},
        {0x81, {}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.offer);
        const size_t before = Answers().size();
        const int16_t flaggedUsed = c().table.FlaggedTilesUsed[0];
        test::SwitchSlot(c(), SlotActionCountdown, false);
        Dispatch(Turn(kOwnSeat, k.offer, 9));
        AdvanceTicks(2);
        std::vector<Packet> answers = Answers();
        answers.erase(answers.begin(), answers.begin() + static_cast<long>(before));
        EXPECT_EQ(answers, k.answers);
        EXPECT_EQ(c().net.TickFlag[SlotActionCountdown] != 0, k.countdown);
        EXPECT_EQ(c().table.FlaggedTilesUsed[0], flaggedUsed + (k.answers.size() == 2 ? 1 : 0));
        EXPECT_EQ(c().turn.OperationState[1], 0);
        if (!k.countdown) {
            for (int b = 0; b < 5; ++b)
                EXPECT_FALSE(m().Operation[b].Enabled()) << b;
        }
    }
}

// The offered actions of an own turn on the claim buttons, and the countdown's start.
TEST_F(HandFlow, AnOwnTurnOffersItsActionsAndStartsTheCountdown) {
    StartAndDeal();
    auto picture = [&](int b) { return m().Operation[b].GetPicture().Source(); };
    auto id = [&](int k) { return ResourceLabel("GIF", c().win.ClaimButtonPictureIds[k]); };

    // 14 concealed, pass, peng and hu offered.
    Dispatch(Turn(kOwnSeat, 0x89, 15));
    EXPECT_EQ(c().turn.OperationState, (plat::CheckedArray<int16_t, 5>{0, 2, 0, 2, 2}));
    EXPECT_EQ(picture(1), id(4));
    EXPECT_EQ(picture(3), id(10));
    EXPECT_EQ(picture(4), id(13));
    EXPECT_EQ(picture(0), id(0));
    EXPECT_FALSE(m().Operation[0].Visible());
    // 15 seconds, the first taken at once by the idle slot; the turns below find the slot run
    // under a second ago and keep their whole first second.
    EXPECT_EQ(c().turn.ActionCountdown, 14);
    EXPECT_EQ(c().turn.OwnTurnCountdown, -1);
    EXPECT_EQ(m().Time_Img.Left(), m().Imgwealth.Left());

    // Two gang kinds: the whole offer is kept for the gang choice.
    Dispatch(Turn(kOwnSeat, 0x30, 1));
    EXPECT_EQ(c().turn.AllowedActions, 0x30);
    EXPECT_EQ(picture(2), id(7));
    EXPECT_EQ(c().turn.ActionCountdown, 8);  // below 2 seconds a turn gets 8
    Dispatch(Turn(kOwnSeat, 0x01, 2));
    EXPECT_EQ(c().turn.AllowedActions, 0x30);
    EXPECT_EQ(c().turn.ActionCountdown, 2);
    test::SetBossKeyUsed(c());
    Dispatch(Turn(kOwnSeat, 0x01, 20));
    EXPECT_EQ(c().turn.ActionCountdown, 1);
    test::SetBossKeyUsed(c(), false);
    test::SetOwnTing(c());
    Dispatch(Turn(kOwnSeat, 0x04, 20));
    EXPECT_EQ(c().turn.ActionCountdown, 0);
    EXPECT_TRUE(m().Operation[0].Visible());
    test::SetOwnTing(c(), false);

    // Another seat's turn: the left seat's clock goes below the dealer plaque, in green.
    Dispatch(Turn(kSide[1], 0, 12));
    EXPECT_EQ(m().Time_Img.Left(), m().Host.Left());
    EXPECT_FLOAT_EQ(m().Time_Img.Top(), m().Host.Top() + m().Host.Height() + 20);
    EXPECT_EQ(m().Number.Caption(), "12");
    EXPECT_EQ(m().Number.ForeColor(), 65280);
    EXPECT_EQ(c().turn.OwnTurnCountdown, 0);
}

// The wall break from the dealer's side and the dice; dice of 0 count as 1, and dice outside 1-6
// still break the wall somewhere on it.
TEST_F(HandFlow, TheDealerAndTheDiceBreakTheWall) {
    struct Case {
        int dealer;
        std::array<int16_t, 4> dice;
        int16_t front, back;
    };
    const Case cases[] = {
        {0, {1, 1, 1, 1}, 110, 108}, {2, {6, 6, 6, 6}, 6, 4},       {1, {3, 4, 2, 5}, 130, 128},
        {3, {6, 5, 0, 0}, 60, 58},   {0, {200, 100, 9, 0}, 78, 76},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.dealer);
        test::MarkDealer(c(), -1);
        Dispatch(Srv(CmdHandStart).Seat(kSide[k.dealer]).Values(k.dice).Byte(18, 1));
        ASSERT_FALSE(Ended());
        EXPECT_EQ(c().table.WallFront, k.front);
        EXPECT_EQ(c().table.WallBack, k.back);
        EXPECT_EQ(c().table.custom[k.dealer].DealerFlag, -1);
        EXPECT_EQ(m().lblDifen.Caption(), std::to_string(std::max<int16_t>(k.dice[2], 1) +
                                                         std::max<int16_t>(k.dice[3], 1)));
    }
    // A die outside 1-6 has no small picture: the doubling mark keeps the one it had.
    const std::string before = m().imgsezi[0].GetPicture().Source();
    Dispatch(Srv(CmdHandStart).Seat(kOwnSeat).Values({1, 1, 9, 2}).Byte(18, 1));
    EXPECT_FALSE(Ended());
    EXPECT_EQ(m().imgsezi[0].GetPicture().Source(), before);
    EXPECT_EQ(m().imgsezi[1].GetPicture().Source(),
              ResourceLabel("GIF", c().win.SmallDicePictureIds[1]));
}

TEST_F(HandFlow, AHandStartWithoutItsDealerOrDoublingStillStartsTheHand) {
    test::SetWallEnds(c(), 17, 15);
    test::SetHandNumber(c(), 32767);
    // Seat byte 3 names no seat: no dealer, no dice, the wall pointers stay.
    Dispatch(Srv(CmdHandStart).Seat(3).Values({1, 1, 1, 1}));
    EXPECT_FALSE(Ended());
    EXPECT_EQ(c().table.WallFront, 17);
    EXPECT_EQ(c().table.WallBack, 15);
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(c().table.custom[side].DealerFlag, 0) << side;
    // The hand number stays at its largest value.
    EXPECT_EQ(c().hand.juNum, 32767);
    EXPECT_EQ(c().hand.GameRunning, -1);
    EXPECT_EQ(c().hand.DiceMultiplier, 0);
    EXPECT_FALSE(m().imgBeishu.Visible());
    EXPECT_FALSE(m().imgsezi[0].Visible());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(m().lbfont[i].Visible()) << i;
    EXPECT_EQ(c().hand.WealthFactorText,
              c().roster.WealthMultiplier != 0 ? m().lbwealth.Caption() : "0");
    EXPECT_EQ(m().Imgwealth.Visible(), c().roster.WealthMultiplier != 0);
}

TEST_F(HandFlow, ASpectatorsHandStartResetsTheWholeTableFirst) {
    test::SetSpectating(c());
    test::SetHandResetDone(c(), false);
    test::SetSpecialTile(c(), 0x15);
    StartHand();
    EXPECT_EQ(c().hand.HandResetDone, -1);
    EXPECT_EQ(c().hand.SpecialTile, -1);
    EXPECT_EQ(c().hand.juNum, 1);
    EXPECT_FALSE(Ended());
}

// On a watched table the dispatcher's branch of each tile command calls the spectator's
// procedure in place of the player's.
TEST_F(HandFlow, AWatchedTableHandsTheTileCommandsToTheSpectatorsProcedures) {
    StartHand();
    test::SetSpectating(c());
    Dispatch(Srv(CmdDealTiles).Seat(kSide[1]));
    Dispatch(Srv(CmdDrawTile).Seat(kSide[1]));
    Dispatch(Srv(CmdDiscard).Seat(kSide[1]).Values({0, 0, 0, 0x23}));
    Dispatch(Srv(CmdClaim).Seat(kSide[2]).Values({ClaimPeng, 0x23, 0x23, 0x23}));
    // Five tiles drawn, one discarded: the spectator's procedures laid them; the peng is laid
    // without the player's list of pengs.
    EXPECT_EQ(c().table.custom[1].ConcealedCount, 4);
    EXPECT_EQ(c().table.PendingDiscard, 0x23);
    EXPECT_EQ(c().table.custom[2].MeldCursor, 7);
    EXPECT_EQ(c().table.PengList.Count, 0);
    EXPECT_FALSE(Ended());
}

TEST_F(HandFlow, ThePlayersOwnRowTurnsUpWithItsFlatFaces) {
    ExpectOwnRowRevealed(false);
}

TEST_F(HandFlow, AWatchedOwnRowTurnsUpWithItsLargeFacesAtTheRevealSize) {
    ExpectOwnRowRevealed(true);
}

// Props packets held back since the last hand leave at the hand start with the own seat bit,
// while their hold has ended.
TEST_F(HandFlow, HeldPropsPacketsLeaveAtTheHandStart) {
    PropsState& props = PropsOf(c());
    props.HeldPropPacketA = Outgoing(CmdPropAction, {1032, 0, 0, 0});
    props.HeldPropPacketA[kSeatAt] = 0x0F;
    props.HoldPropPacketA = -1;  // the hand start ends this hold
    props.HeldPropPacketB = Outgoing(CmdPropAction, {3088, 0, 0, 0});
    props.HoldPropPacketB = -1;  // still held
    const size_t before = Sent(CmdPropAction).size();
    StartHand();
    AdvanceTicks(2);
    // Kind A was still held when it was looked at; kind B stays held.
    EXPECT_EQ(Sent(CmdPropAction).size(), before);
    EXPECT_EQ(props.HoldPropPacketA, 0);
    StartHand();
    AdvanceTicks(2);
    std::vector<Packet> sent = Out(CmdPropAction);
    ASSERT_EQ(sent.size(), before + 1);
    Packet expected = Outgoing(CmdPropAction, {1032, 0, 0, 0});
    EXPECT_EQ(sent.back(), expected);
    EXPECT_EQ(props.HeldPropPacketA[kCommandAt], 0);
    EXPECT_EQ(props.HeldPropPacketB[kCommandAt], CmdPropAction);
    // Once sent, the packet is not sent again.
    StartHand();
    AdvanceTicks(2);
    EXPECT_EQ(Sent(CmdPropAction).size(), before + 1);
}

// A discard with a penalty shows the penalty bubble beside the seat that pays.
TEST_F(HandFlow, APenaltyDiscardShowsItsBubbleBesideThePayingSeat) {
    struct Case {
        int discarder;
        int16_t kind;
        int bubble;  // the side of the bubble, 0 none
    };
    const Case cases[] = {{1, 4, 1}, {2, 3, 1}, {1, 3, 0}, {3, 4, 3}, {2, 4, 2}, {3, 2, 0}};
    StartAndDeal();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.discarder * 10 + k.kind);
        for (int i = 0; i < 3; ++i)
            m().tsSpeak[i].SetVisible(false);
        Draw(k.discarder, 0);
        Dispatch(Srv(CmdDiscard).Seat(kSide[k.discarder]).Values({k.kind, 0, 0, 0x31}));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m().tsSpeak[i].Visible(), i + 1 == k.bubble) << i;
        if (k.bubble == 1) {
            EXPECT_EQ(m().tsSpeak[0].Left(), 8);
            EXPECT_EQ(m().tsSpeak[0].Top(), 330);
            EXPECT_EQ(m().tsSpeak[0].GetPicture().Source(),
                      ResourceLabel("GIF", c().win.ActionBubblePictureIds[0]));
        }
        if (k.bubble == 2) {
            EXPECT_FLOAT_EQ(m().tsSpeak[1].Left(), m().Tou[2].Left() + 0.8f * m().Tou[2].Width());
        }
        if (k.bubble != 0) {
            // The bubble goes 40 ticks later.
            AdvanceTicks(42);
            EXPECT_FALSE(m().tsSpeak[k.bubble - 1].Visible());
        }
    }
}

// The first command 15 of a hand lets the player peek at the next wall tiles.
TEST_F(HandFlow, TheFirstTilesMadeKnownSetTheWallPeek) {
    struct Case {
        int16_t front, back;
        std::vector<uint8_t> tiles;
        uint8_t count;
        std::array<int16_t, 5> images;
    };
    const Case cases[] = {
        {10, 71, {0x12, 0x25, 0, 0, 0}, 2, {71, 68, 0, 0, 0}},
        {10, 70, {0x12, 0x25, 0, 0, 0}, 2, {70, 71, 0, 0, 0}},
        {143, 70, {1, 2, 3, 4, 5}, 5, {70, 71, 143, 0, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.back);
        StartHand();
        test::SetWallEnds(c(), k.front, k.back);
        Dispatch(Srv(CmdRevealTiles).Seat(kSide[1]).Values({1, -1, 3, 4}).Bytes(16, k.tiles));
        EXPECT_EQ(c().hand.WallPeekCount, k.count);
        EXPECT_EQ(c().hand.WallPeekImages, (plat::CheckedArray<int16_t, 5>{k.images}));
        // A second one in the same hand changes nothing of the peek.
        Dispatch(Srv(CmdRevealTiles).Seat(kSide[2]).Bytes(16, {9, 9, 9, 9, 9}));
        EXPECT_EQ(c().hand.WallPeekCount, k.count);
        EXPECT_EQ(c().hand.WallPeekTiles[0], k.tiles[0]);
    }
}

// The packet-stream fuzz target's seeds are a table the client seats and a hand it plays: they
// reach the seating and the hand's handlers rather than stopping early.
TEST(HandFlowSeed, TheFuzzSeedsReachTheSeatingAndTheHandsHandlers) {
    struct Case {
        const char* seed;
        std::function<void(const Client&)> check;
    };
    const Case cases[] = {
        {"seated_table",
         [](const Client& c) {
             EXPECT_EQ(c.table.custom[0].SeatBit, kOwnSeat);
             EXPECT_EQ(c.table.custom[2].name, "alice");
             EXPECT_EQ(c.roster.PlayerInfo[3].Account, "carol");
             EXPECT_EQ(c.dispatch.RosterSeriesOpen, 0);
             EXPECT_EQ(c.roster.SeatPacketCount, 5);
         }},
        {"hand_in_progress",
         [](const Client& c) {
             EXPECT_EQ(c.hand.juNum, 1);
             EXPECT_EQ(c.hand.SpecialTile, 0x15);
             EXPECT_GT(c.table.custom[3].ConcealedCount, 0);
             EXPECT_EQ(c.hand.LastDiscarderSeat, kOwnSeat);
             EXPECT_EQ(c.hand.WallPeekCount, 3);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.seed);
        test::TableClient t({.stage = test::Stage::Welcomed});
        ASSERT_TRUE(t.connected);
        const std::vector<uint8_t> bytes = test::ReadBytes(
            std::string(TC_SOURCE_DIR) + "/tests/fuzz/corpus/packet_stream/" + k.seed);
        ASSERT_EQ(bytes.size() % kPacketSize, 0u);
        ASSERT_GT(bytes.size(), 0u);
        t.SendBytes(bytes);
        t.AdvanceSeconds(10);
        ASSERT_FALSE(t.Ended());
        k.check(t.c());
    }
}

// A seated client of its own, the own seat the dealer with 14 tiles.
void SeatAndDealOwnHand(test::TableClient& t) {
    ASSERT_TRUE(t.connected);
    SeatTable(t);
    t.Dispatch(Srv(CmdHandStart).Seat(kOwnSeat).Values({3, 4, 2, 5}));
    std::array<int16_t, 4> codes{0x11, 0x12, 0x13, 0x14};
    for (int r = 0; r < 3; ++r)
        t.Dispatch(Srv(CmdDealTiles).Seat(kOwnSeat).Values(codes));
    t.Dispatch(Srv(CmdDrawTile).Seat(kOwnSeat).Values({0, 0, 0, 0x15}));
    t.Dispatch(Srv(CmdDrawTile).Seat(kOwnSeat).Values({0, 0, 0, 0x16}));
    ASSERT_EQ(t.c().table.custom[0].ConcealedCount, 14);
}

TEST(CountdownMove, AtTheSmallScaleTheDiscardStandsInTheMiddleAtItsSmallSize) {
    test::TableClient t({.stage = test::Stage::Welcomed, .screenWidth = 800, .screenHeight = 600});
    SeatAndDealOwnHand(t);
    const SeatRecord& own = t.c().table.custom[0];
    const TileSlot last = own.Slot[own.FirstConcealed + 13];
    plat::Image& tile = t.m().MJ_Image[last.ImageIndex];
    const float w = tile.Width(), h = tile.Height();
    t.Dispatch(Turn(kOwnSeat, 0, 2));
    t.AdvanceSeconds(4);
    EXPECT_EQ(t.Sent(CmdDiscard).size(), 1u);
    EXPECT_EQ(tile.Width(), 28);
    EXPECT_EQ(tile.Height(), 39);
    // Centred by the size it had in the hand.
    const double pixels = plat::kTwipsPerPixel;
    EXPECT_FLOAT_EQ(tile.Left(), static_cast<float>((t.m().Pic1.Width() / pixels - w) / 2));
    EXPECT_FLOAT_EQ(tile.Top(), static_cast<float>((t.m().Pic1.Height() / pixels - h) / 2));
    EXPECT_TRUE(tile.Visible());
}

// The countdown move never discards a tile the table cannot show: it sends nothing and ends
// the client through its error path.
TEST_F(HandFlow, TheCountdownMoveWithABrokenHandSendsNothing) {
    struct Case {
        const char* name;
        void (*breakIt)(SeatRecord&);
    };
    const Case cases[] = {
        {"slot", [](SeatRecord& s) { s.FirstConcealed = 20; }},
        {"image", [](SeatRecord& s) { s.Slot[s.FirstConcealed + 13].ImageIndex = 144; }},
        {"code", [](SeatRecord& s) { s.Slot[s.FirstConcealed + 13].Code = 0x9F; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        test::TableClient t({.stage = test::Stage::Welcomed});
        SeatAndDealOwnHand(t);
        k.breakIt(t.c().table.custom[0]);
        t.Dispatch(Turn(kOwnSeat, 0, 2));
        t.AdvanceSeconds(4);
        EXPECT_TRUE(t.Ended());
        EXPECT_TRUE(t.Sent(CmdClaim).empty());
        EXPECT_TRUE(t.Sent(CmdDiscard).empty());
    }
}

}  // namespace
