// The server's answers to the log-in and to the reconnect request, as they arrive on the socket.
#include <gtest/gtest.h>

#include "connection/lobby_link.h"
#include "connection/state.h"
#include "dispatch/state.h"
#include "props/state.h"
#include "settlement/state.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "table/turn_state.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

using test::Cmd;
using test::TableClient;

// Builds the log-in answer, command 18. Byte 15 carries the verdict, where 1 is the welcome. The
// countdown comes before the limit in the parameters, although it lies behind it in the packet
// (byte 11 against byte 9).
test::PacketBuilder LoginReply(uint8_t byte14, uint8_t byte15, uint8_t countdown = 8,
                               uint8_t limit = 3) {
    return Cmd(18).Byte(9, limit).Byte(11, countdown).Byte(14, byte14).Byte(15, byte15);
}

// Byte 14 takes both 0 and 1 with a verdict of 1, and both are welcomed, so it has no say. Verdict
// 2 has a message of its own, while 0 and 3 share the general one.
TEST(LoginReply, OnlyByte15DecidesBetweenWelcomeAndRefusal) {
    struct Case {
        uint8_t byte14, byte15;
        const char* refusal;  // nullptr: welcomed
    };
    const Case cases[] = {
        {0, 1, nullptr},
        {1, 1, nullptr},
        {0, 2, "启动游戏失败，请重新在大厅就座后进入游戏！"},
        {0, 0, "验证错误，请重新登陆游戏！"},
        {1, 3, "验证错误，请重新登陆游戏！"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.byte15));
        TableClient cc;
        ASSERT_TRUE(cc.connected);
        Client& c = cc.c();
        // Counted before the reply, so that whatever the staging did on connecting does not enter
        // the comparison.
        int restores = cc.lobby.Restores();
        int entered = cc.lobby.CountPosted(LobbyMsgEntered);
        cc.Dispatch(LoginReply(k.byte14, k.byte15));
        // Welcome and refusal share these two effects, hence the checks before the branch.
        EXPECT_TRUE(c.main.TimerKeepAlive.Enabled());
        EXPECT_EQ(c.net.LoginPending, 0);
        if (!k.refusal) {
            // A set flag is -1 in this client, not 1.
            EXPECT_EQ(c.net.LoggedIn, -1);
            EXPECT_EQ(c.net.g_bCanRecon, -1);
            EXPECT_EQ(c.main.Sysmsg[0].List(0), "连接服务器成功！");
            EXPECT_EQ(c.main.Sysmsg[1].ListCount(), 1);
            EXPECT_EQ(cc.lobby.CountPosted(LobbyMsgEntered), entered + 1);
            EXPECT_FALSE(cc.Ended());
        } else {
            EXPECT_EQ(c.main.Sysmsg[0].List(0), k.refusal);
            EXPECT_GT(cc.lobby.CountPosted(LobbyMsgReconnect), 0);
            EXPECT_EQ(cc.lobby.Restores(), restores + 1);
            EXPECT_TRUE(cc.Ended());
            EXPECT_EQ(cc.Status(), ExitStatus::LoginRefused);
        }
    }
}

TEST(LoginReply, CountdownAndTimeOutLimit) {
    // Columns: byte 11, byte 9, expected countdown, expected limit. The countdown is the low four
    // bits of its byte: 0x1A gives 10 and 0xFF gives 15. The limit is the whole byte, so 255 stays
    // 255.
    const std::array<uint8_t, 4> cases[] = {{0x1A, 5, 10, 5}, {0, 0, 0, 0}, {0xFF, 255, 15, 255}};
    for (auto [byte11, byte9, countdown, limit] : cases) {
        TableClient cc;
        ASSERT_TRUE(cc.connected);
        cc.Dispatch(LoginReply(0, 1, byte11, byte9));
        EXPECT_EQ(cc.c().turn.CountdownDefault, countdown);
        EXPECT_EQ(cc.c().turn.TimeoutLimit, limit);
    }
}

// The address field runs from byte 16 to byte 115. It ends at the first zero byte or, when all 100
// characters are used, at the end of the field.
TEST(LoginReply, AdvertisementAddress) {
    const std::string longUrl = "http://ads.example/" + std::string(81, 'a');  // 100 characters
    struct Case {
        std::string url;
        std::string shown;  // "" leaves the browser alone
    };
    const Case cases[] = {
        {"", ""}, {"http://ads.example/x", "http://ads.example/x"}, {longUrl, longUrl}};
    for (const Case& k : cases) {
        TableClient cc;
        ASSERT_TRUE(cc.connected);
        Client& c = cc.c();
        // A recognisable old value: after an empty address GameAdUrl must still hold it, which
        // tells "left alone" from "cleared".
        test::SetAdUrl(c, "before");
        test::PacketBuilder p = LoginReply(0, 1);
        p.Bytes(16, std::vector<uint8_t>(k.url.begin(), k.url.end()));
        // This byte directly follows the field. With the 100-character address no zero byte stands
        // between them, so a read without a limit would append the Z.
        p.Byte(116, 'Z');                    // never read
        if (k.url.empty()) p.Byte(17, 'q');  // after the first zero byte
        cc.Dispatch(p);
        EXPECT_EQ(c.dispatch.AdUrl, k.shown);
        EXPECT_EQ(c.win.GameAdUrl, k.shown.empty() ? "before" : k.shown + ".gamead");
        // The address does not resolve, so a shown browser may already have closed itself
        // again; what counts here is where it was sent.
        if (k.shown.empty()) {
            EXPECT_FALSE(c.main.WebBrowser1.Visible());
        }
        EXPECT_EQ(c.main.WebBrowser1.LocationURL(), k.shown);
    }
}

TEST(LoginReply, ASecondWelcomeResetsTheCountersAgain) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    cc.Dispatch(LoginReply(0, 1));
    // Each value set from here on differs from zero, so the zeros expected after the second
    // welcome can only come from that welcome.
    test::SetHandNumber(c, 4);
    test::SetFirstHandStarted(c);
    test::SetSessionScore(c, 2, 12.5);
    PropsOf(c).HoldPropPacketA = -1;
    PropsOf(c).HeldPropPacketB[3] = 45;
    // Taken after the first welcome, so the second must post exactly one more message to the
    // lobby.
    int entered = cc.lobby.CountPosted(LobbyMsgEntered);
    cc.Dispatch(LoginReply(0, 1));
    EXPECT_EQ(c.hand.juNum, 0);
    EXPECT_EQ(c.dispatch.FirstHandStarted, 0);
    EXPECT_EQ(c.settle.SessionScore[2], 0);
    EXPECT_EQ(PropsOf(c).HoldPropPacketA, 0);
    EXPECT_EQ(PropsOf(c).HeldPropPacketB[3], 0);
    EXPECT_EQ(cc.lobby.CountPosted(LobbyMsgEntered), entered + 1);
}

// The fourth value of command 29 decides: 1 accepts the reconnect, 2 refuses it. Each half uses a
// fresh client, because the refusal ends its client.
TEST(ReconnectResult, AcceptedResumesRefusedEnds) {
    {
        TableClient cc;
        ASSERT_TRUE(cc.connected);
        Client& c = cc.c();
        test::SetEchoToken(c, {1, 2});
        // The packet carries another token than the stored one. The stored token must survive, as
        // the check for 1 below shows.
        Packet accepted = Cmd(29).Values({0, 0, 0, 1}).Echo(9, 9);
        cc.Dispatch(accepted);
        EXPECT_EQ(c.net.LoggedIn, -1);
        EXPECT_EQ(c.net.Reconnecting, -1);
        EXPECT_EQ(c.main.Sysmsg[0].List(0), "正在重连服务器，请等待...！");
        EXPECT_EQ(c.net.EchoToken[0], 1);
        EXPECT_EQ(c.net.LoginPending, -1);  // untouched
        EXPECT_FALSE(cc.Ended());
    }
    {
        TableClient cc;
        ASSERT_TRUE(cc.connected);
        int restores = cc.lobby.Restores();
        cc.Dispatch(Cmd(29).Values({0, 0, 0, 2}));
        // A refusal is told in a message box, unlike the refused log-in, whose text goes to the
        // system list.
        EXPECT_TRUE(cc.tc->TraceHas("msgbox 岱澜麻将: 重连服务器失败，退出后请重新入座！"));
        EXPECT_EQ(cc.lobby.Restores(), restores + 1);
        EXPECT_TRUE(cc.Ended());
        EXPECT_EQ(cc.Status(), ExitStatus::ReconnectRefused);
    }
}

// The own turn that was open when the connection went is over once the reconnect is accepted:
// its countdown stops with its clock and its claim buttons go, so that the client sends nothing
// for it; the server offers the turns of the table anew.
TEST(ReconnectResult, AnAcceptedReconnectEndsTheOwnTurnOpenAtTheDrop) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    MainForm& m = cc.m();
    // Logged out first, so that the -1 expected at the end is the work of the accepted reconnect.
    test::SetLoggedIn(c, false);
    // One second is left on the turn. The three seconds that pass after the reply outlast it, so a
    // countdown that had survived would expire within the test.
    test::GiveOwnTurn(c, 1);
    test::SetDiscardAwaited(c);
    m.Time_Img.SetVisible(true);
    for (int b = 0; b < 5; ++b)
        m.Operation[b].SetVisible(true);
    c.turn.OperationState[4] = 2;  // the pass button offered
    cc.Dispatch(Cmd(29).Values({0, 0, 0, 1}));
    cc.AdvanceSeconds(3);
    EXPECT_EQ(c.net.LoggedIn, -1);
    EXPECT_EQ(c.net.TickFlag[SlotActionCountdown], 0) << "the countdown stopped";
    EXPECT_FALSE(m.Time_Img.Visible());
    for (int b = 0; b < 5; ++b) {
        // All five buttons were shown but only the last had a state set; the reconnect has to
        // clear both for each.
        EXPECT_FALSE(m.Operation[b].Visible()) << b;
        EXPECT_EQ(c.turn.OperationState[b], 0) << b;
    }
    EXPECT_EQ(c.table.ClaimOffered, 0) << "no discard awaited";
    // Neither form of answer to a turn may leave, be it a claim or a discard.
    EXPECT_TRUE(cc.Sent(CmdClaim).empty());
    EXPECT_TRUE(cc.Sent(CmdDiscard).empty());
}

}  // namespace
