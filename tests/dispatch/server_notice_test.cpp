// The server's notice (command 22): the countdowns stopped, two seconds' pause, the heads
// emptied, the text in the other-player-left window, the table closed and left; and the ready
// marks of named players (command 23).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "between_hands.h"
#include "dispatch/state.h"
#include "session/frm_other_exit.h"
#include "table/hand_state.h"
#include "window/main_form.h"

namespace between {
namespace {

using test::Seconds;

TEST_F(BetweenHands, ANoticeClosesTheTableAndLeavesItTwoSecondsLater) {
    MainForm& m = c().main;
    test::StartReadyCountdown(c(), 10);
    test::SetHandRunning(c());
    test::SetHandResetDone(c());
    const size_t sentBefore = Sent().size();
    const plat::Millis sentAt = world.Loop().Now();
    Send(Cmd(CmdServerNotice).Gbk(kNoticeTextAt, "本桌已解散"));
    ASSERT_TRUE(world.RunUntil([&] { return Sent().size() > sentBefore; }, Seconds(5), 10));
    const plat::Millis took = world.Loop().Now() - sentAt;
    EXPECT_GE(took, Seconds(2));
    // Seen once the handler is back: after the leave's own wait of 0.4 s.
    EXPECT_LE(took, Seconds(2.6));
    // The leave packet: command 16 with the own seat bit and nothing else.
    Packet leave{};
    leave[3] = CmdContinue;
    leave[6] = kOwnSeat;
    ASSERT_EQ(Sent().size(), sentBefore + 1);
    EXPECT_EQ(Sent().back().bytes, leave);
    AdvanceSeconds(1);

    FrmOtherExit& notice = c().frmOtherExit;
    EXPECT_EQ(notice.Label1.Caption(), "本桌已解散");
    EXPECT_TRUE(notice.Visible());
    EXPECT_TRUE(notice.Topmost());
    EXPECT_FLOAT_EQ(notice.Left(), m.Left() + (m.Width() - notice.Width()) / 2);
    EXPECT_FLOAT_EQ(notice.Top(), m.Top() + (m.Height() - notice.Height()) / 2);
    for (int side = 0; side < 4; ++side)
        EXPECT_TRUE(m.Tou[side].GetPicture().Source().empty()) << side;
    EXPECT_EQ(c().hand.GameRunning, 0);
    EXPECT_EQ(c().dispatch.TableClosed, -1);
    EXPECT_EQ(c().hand.HandResetDone, 0);
    EXPECT_EQ(c().net.TickFlag[SlotReadyCountdown], 0);
    EXPECT_EQ(c().net.TickFlag[SlotConnectionWatch], 0);
    EXPECT_TRUE(Sent(CmdContinue).size() == 1);

    // Cancel keeps the closed table; its start button then leaves for the lobby.
    notice.imgCancel.FireClick();
    EXPECT_FALSE(notice.Loaded());
    EXPECT_EQ(c().dispatch.TableClosed, -1);
    const int restores = lobby.Restores();
    m.AnNiu[2].FireClick();
    EXPECT_EQ(lobby.Restores(), restores + 1);
    EXPECT_FALSE(Ended());
}

TEST(ServerNotice, TheTextByItsBytes) {
    struct Case {
        std::vector<uint8_t> bytes;  // from byte 16
        std::string shown;
    };
    std::vector<uint8_t> full(200, 'a');
    std::vector<uint8_t> pairAtTheEnd(199, 'b');
    pairAtTheEnd.push_back(0xD6);  // byte 215; its second byte is 216
    pairAtTheEnd.push_back(0xD0);
    const Case cases[] = {
        {{'A', 'B', 0, 'x'}, "AB"},
        {{0xD6, 0xD0, 0, 'x'}, "中"},
        {{0}, ""},
        {full, std::string(200, 'a')},
        {pairAtTheEnd, std::string(199, 'b') + "中"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.shown);
        test::TableClient t({.stage = test::Stage::Welcomed});
        ASSERT_TRUE(t.connected);
        // A byte past the text that a reader must not take.
        std::vector<uint8_t> bytes = k.bytes;
        t.Dispatch(Cmd(CmdServerNotice).Bytes(kNoticeTextAt, bytes).Byte(kNoticeTextEnd + 1, 'z'));
        EXPECT_EQ(t.c().frmOtherExit.Label1.Caption(), k.shown);
        EXPECT_TRUE(t.c().frmOtherExit.Visible());
    }
}

TEST_F(BetweenHands, ReadyMarksForTheNamedPlayers) {
    MainForm& m = c().main;
    for (int side = 0; side < 4; ++side)
        m.OK[side].SetVisible(false);
    auto ready = [](const std::string& account, int16_t kind) {
        return Cmd(CmdPlayerReady).Values({0, 0, 0, kind}).Gbk(kReadyNameAt, account);
    };
    Dispatch(ready("bob", 0));
    Dispatch(ready("bob", 2));
    EXPECT_FALSE(m.OK[1].Visible());
    Dispatch(ready("bob", 1));
    EXPECT_TRUE(m.OK[1].Visible());
    Dispatch(ready("player1", 1));
    EXPECT_TRUE(m.OK[0].Visible());
    // A mark shown before stays.
    EXPECT_TRUE(m.OK[1].Visible());
    // An account is compared exactly; a seat without a name on its panel gets no mark.
    Dispatch(ready("Carol", 1));
    EXPECT_FALSE(m.OK[3].Visible());
    m.Nid[3].SetCaption("");
    Dispatch(ready("carol", 1));
    EXPECT_FALSE(m.OK[3].Visible());
    EXPECT_FALSE(m.OK[2].Visible());
}

}  // namespace
}  // namespace between
