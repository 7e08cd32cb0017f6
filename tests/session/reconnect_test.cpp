// Winning back a lost connection: the hidden reconnect window, the attempts every 3 s and the
// give-up after 16, the reconnect request on the new connection, the rings across the loss, and
// the lobby's own reconnect request after a failed attempt.
#include <gtest/gtest.h>

#include <map>

#include "connection/lobby_link.h"
#include "connection/packet.h"
#include "session/frm_reconnect.h"
#include "session/reconnect.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

using test::Cmd;
using test::Seconds;
using test::Stage;
using test::TableClient;
using test::Ticks;

// The server goes away and the client notices; returns false when the window did not load.
bool LoseTheServer(TableClient& wc) {
    wc.server.StopListening();
    wc.conn().Close();
    return wc.world.RunUntil([&] { return wc.c().frmReconnect.Loaded(); }, Seconds(1), 5);
}

test::PacketBuilder Accepted(uint8_t echo0 = 0, uint8_t echo1 = 0) {
    return Cmd(29).Values({0, 0, 0, 1}).Echo(echo0, echo1);
}

TEST(Reconnect, TheConnectionIsWonBackWhenTheServerReturns) {
    TableClient wc({.stage = Stage::Welcomed});
    ASSERT_TRUE(wc.connected);
    Client& c = wc.c();
    test::SetReconnectId(c, 384);
    wc.Send(Cmd(40).Echo(7, 8));
    wc.AdvanceTicks(4);
    ASSERT_EQ(c.net.EchoToken[0], 7);
    // Part of a packet is still waiting when the connection goes.
    std::vector<uint8_t> junk = Cmd(40).Echo(0x55, 0x55).Raw();
    wc.SendBytes(std::vector<uint8_t>(junk.begin(), junk.begin() + 100));

    ASSERT_TRUE(LoseTheServer(wc));
    EXPECT_FALSE(c.frmReconnect.Visible());
    EXPECT_EQ(c.frmReconnect.Opacity(), 200);
    EXPECT_EQ(c.frmReconnect.GetPicture().WidthPx(), 277);
    EXPECT_EQ(c.frmReconnect.GetPicture().HeightPx(), 200);
    EXPECT_EQ(c.net.LoggedIn, 0);
    EXPECT_EQ(c.net.TickFlag[SlotConnectionWatch], 0);
    plat::Millis loaded = wc.world.Loop().Now();
    MessageRecord queued;
    queued.cmd = 40;
    SendCommand(c, queued);
    ASSERT_TRUE(wc.server.ListenAgain());

    // The first attempt comes one second of countdown and one 3-second period after the load.
    wc.world.Advance(Seconds(4) - Ticks(2));
    EXPECT_EQ(wc.server.ConnectionCount(), 1u);
    ASSERT_TRUE(wc.world.RunUntil([&] { return wc.server.ConnectionCount() == 2; }));
    EXPECT_LE(wc.world.Loop().Now() - loaded, Seconds(4) + Ticks(2));
    // Queued the moment the socket connects, before the request has gone out.
    SendCommand(c, queued);
    ASSERT_TRUE(wc.world.RunUntil([&] { return wc.conn().Received().size() >= 272; }));
    EXPECT_EQ(c.main.Sysmsg[0].List(0), "正在重新连接服务器...");

    Packet expected = c.net.LoginPacket;
    expected[3] = 28;
    expected[260] = 7;
    expected[261] = 8;
    expected[268] = 0x80;
    expected[269] = 0x01;
    expected[270] = 0;
    expected[271] = 0;
    ASSERT_FALSE(wc.Sent().empty());
    EXPECT_EQ(wc.Sent()[0].bytes, expected);

    wc.Send(Accepted(9, 9));
    ASSERT_TRUE(wc.world.RunUntil([&] { return c.net.LoggedIn == -1; }));
    EXPECT_EQ(c.net.Reconnecting, -1);
    EXPECT_EQ(c.main.Sysmsg[0].List(0), "正在重连服务器，请等待...！");
    EXPECT_EQ(c.net.EchoToken[0], 7);  // a reconnect result keeps the token

    // The packets queued during the loss and the reconnection follow the request.
    ASSERT_TRUE(wc.world.RunUntil([&] { return wc.Sent().size() >= 3; }));
    EXPECT_EQ(wc.Sent(40).size(), 2u);

    // The window unloads itself at its next tick; the new stream is framed from its start.
    wc.AdvanceSeconds(3);
    EXPECT_FALSE(c.frmReconnect.Loaded());
    wc.Send(Cmd(40).Echo(5, 6));
    wc.AdvanceTicks(4);
    EXPECT_EQ(c.net.EchoToken[0], 5);
    EXPECT_EQ(c.net.EchoToken[1], 6);
    EXPECT_FALSE(wc.Ended());
}

TEST(Reconnect, AttemptsEveryThreeSecondsThenGivesUp) {
    TableClient wc({.stage = Stage::Welcomed});
    ASSERT_TRUE(wc.connected);
    Client& c = wc.c();
    ASSERT_TRUE(LoseTheServer(wc));
    int restores = wc.lobby.Restores();
    plat::Millis loaded = wc.world.Loop().Now();
    auto at = [&](plat::Millis ms) { wc.world.Advance(loaded + ms - wc.world.Loop().Now()); };
    const std::pair<plat::Millis, int> checkpoints[] = {
        {900, 0}, {1100, 0}, {3900, 0}, {4100, 1}, {6900, 1}, {7100, 2}, {49100, 16}, {51900, 16},
    };
    for (auto [ms, attempts] : checkpoints) {
        at(ms);
        EXPECT_EQ(c.frmReconnect.ReconnectAttempts, attempts) << ms;
    }
    EXPECT_FALSE(c.frmReconnect.Visible());
    EXPECT_FALSE(wc.Ended());
    at(52100);
    EXPECT_TRUE(wc.Ended());
    EXPECT_EQ(wc.Status(), ExitStatus::ReconnectFailed);
    EXPECT_TRUE(wc.tc->TraceHas("msgbox 岱澜麻将: 重连失败，请检查您的网络！"));
    EXPECT_EQ(wc.lobby.Restores(), restores + 1);
}

// An attempt counts only once the server answers its request: a request that went out is given
// 15 s for the server's first packet, and the attempts stop for it.
TEST(Reconnect, AnAttemptWaitsFifteenSecondsForTheServersAnswer) {
    for (bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "answered after 14 s" : "never answered");
        TableClient wc({.stage = Stage::Welcomed});
        ASSERT_TRUE(wc.connected);
        Client& c = wc.c();
        ASSERT_TRUE(LoseTheServer(wc));
        ASSERT_TRUE(wc.server.ListenAgain());
        ASSERT_TRUE(wc.world.RunUntil(
            [&] {
                return wc.server.ConnectionCount() == 2 &&
                       wc.server.At(1).Received().size() >= kPacketSize;
            },
            Seconds(5)));
        const plat::Millis requested = wc.world.Loop().Now();
        ASSERT_EQ(wc.server.At(1).Packets().at(0)[3], 28);
        if (answers) {
            wc.AdvanceSeconds(14);
            wc.Send(Accepted());
            ASSERT_TRUE(wc.world.RunUntil([&] { return c.net.LoggedIn == -1; }));
            wc.AdvanceSeconds(30);
            EXPECT_EQ(wc.server.ConnectionCount(), 2u);
            EXPECT_FALSE(c.frmReconnect.Loaded());
            EXPECT_EQ(c.frmReconnect.ReconnectAttempts, 1);
        } else {
            ASSERT_TRUE(
                wc.world.RunUntil([&] { return wc.server.ConnectionCount() == 3; }, Seconds(20)));
            // Given up at the window's first tick after the 15 s: the next attempt closes the
            // unanswered connection and sends the request again on a new one.
            const plat::Millis waited = wc.world.Loop().Now() - requested;
            EXPECT_GE(waited, Seconds(15));
            EXPECT_LE(waited, Seconds(18));
            EXPECT_EQ(c.frmReconnect.ReconnectAttempts, 2);
            ASSERT_TRUE(wc.world.RunUntil(
                [&] { return wc.server.At(1).Closed() && !wc.server.At(2).Packets().empty(); }));
            EXPECT_EQ(wc.server.At(2).Packets()[0][3], 28);
        }
        EXPECT_FALSE(wc.Ended());
    }
}

// A server that takes every attempt's connection and never answers, whether it stays silent or
// closes the connection a while after the request, is given the sixteen attempts and then given
// up, as a server that cannot be reached is; a silent server keeps each attempt for its 15 s.
TEST(Reconnect, AServerThatAcceptsButNeverAnswersIsGivenUpAfterSixteenAttempts) {
    struct Case {
        const char* what;
        plat::Millis closesAfter;  // from the request's arrival; 0: never
        plat::Millis endsAfter;    // from the load of the reconnect window
    };
    const Case cases[] = {
        {"stays silent", 0, Seconds(4 + 16 * 18)},
        {"closes each connection 5 s after the request", Seconds(5), Seconds(4 + 16 * 6)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TableClient wc({.stage = Stage::Welcomed});
        ASSERT_TRUE(wc.connected);
        Client& c = wc.c();
        ASSERT_TRUE(LoseTheServer(wc));
        const plat::Millis loaded = wc.world.Loop().Now();
        const int restores = wc.lobby.Restores();
        ASSERT_TRUE(wc.server.ListenAgain());
        std::map<size_t, plat::Millis> requested;  // by connection: when its request arrived
        ASSERT_TRUE(wc.world.RunUntil(
            [&] {
                const size_t latest = wc.server.ConnectionCount() - 1;
                test::ServerConnection& conn = wc.server.At(latest);
                if (k.closesAfter > 0 && latest > 0 && !conn.Closed() && !conn.Packets().empty()) {
                    const plat::Millis now = wc.world.Loop().Now();
                    if (now - requested.try_emplace(latest, now).first->second >= k.closesAfter)
                        conn.Close();
                }
                return wc.Ended();
            },
            Seconds(400), Ticks(1)));
        const plat::Millis took = wc.world.Loop().Now() - loaded;
        EXPECT_GE(took, k.endsAfter - Ticks(2));
        EXPECT_LE(took, k.endsAfter + Ticks(4));
        EXPECT_EQ(wc.Status(), ExitStatus::ReconnectFailed);
        EXPECT_TRUE(wc.tc->TraceHas("msgbox 岱澜麻将: 重连失败，请检查您的网络！"));
        EXPECT_EQ(wc.lobby.Restores(), restores + 1);
        EXPECT_EQ(c.frmReconnect.ReconnectAttempts, 16);
        // The session's connection, then one per attempt, each opened by the request.
        ASSERT_EQ(wc.server.ConnectionCount(), 17u);
        for (size_t i = 1; i < 17; ++i) {
            const std::vector<Packet> got = wc.server.At(i).Packets();
            ASSERT_FALSE(got.empty()) << "attempt " << i;
            EXPECT_EQ(got[0][3], 28) << "attempt " << i;
        }
    }
}

TEST(Reconnect, RequestCarriesTheReconnectNumberLeastSignificantByteFirst) {
    const std::pair<int32_t, std::array<uint8_t, 4>> cases[] = {
        {384, {0x80, 0x01, 0x00, 0x00}},
        {305419896, {0x78, 0x56, 0x34, 0x12}},
        {-2, {0xFE, 0xFF, 0xFF, 0xFF}},
    };
    for (auto [id, bytes] : cases) {
        TableClient wc({.stage = Stage::Welcomed});
        ASSERT_TRUE(wc.connected);
        Client& c = wc.c();
        test::SetReconnectId(c, id);
        test::SetEchoToken(c, {0xA1, 0xB2});
        Packet before = c.net.LoginPacket;
        ReconnectServer(c);
        const Packet& p = c.net.LoginPacket;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(p[268 + i], bytes[i]) << id;
        EXPECT_EQ(p[3], 28);
        EXPECT_EQ(p[260], 0xA1);
        EXPECT_EQ(p[261], 0xB2);
        for (int i : {0, 1, 2, 14, 16, 32, 100, 259, 262, 267})
            EXPECT_EQ(p[i], before[i]) << i;
    }
}

TEST(Reconnect, TheLobbysRequestAfterAFailedAttemptSendsALogIn) {
    TableClient wc({.stage = Stage::Welcomed});
    ASSERT_TRUE(wc.connected);
    Client& c = wc.c();
    test::SetReconnectId(c, 384);
    test::SetEchoToken(c, {3, 4});
    ASSERT_TRUE(LoseTheServer(wc));
    wc.AdvanceSeconds(4.5);  // the first attempt finds nobody
    ASSERT_EQ(c.frmReconnect.ReconnectAttempts, 1);
    ASSERT_TRUE(wc.server.ListenAgain());
    wc.LobbySays(LobbyMsgReconnect);
    ASSERT_TRUE(wc.world.RunUntil(
        [&] { return wc.server.ConnectionCount() == 2 && wc.conn().Received().size() >= 272; }));
    Packet login = wc.Sent()[0].bytes;
    EXPECT_EQ(login[3], 18);
    EXPECT_EQ(login[260], 3);  // what the attempt wrote stays
    EXPECT_EQ(login[268], 0x80);
    EXPECT_EQ(login[269], 0x01);
    wc.AdvanceSeconds(3);
    EXPECT_FALSE(c.frmReconnect.Loaded());  // connected: the attempts end
    EXPECT_EQ(wc.server.ConnectionCount(), 2u);
}

TEST(Reconnect, NotAfterTheTableWasLeft) {
    TableClient wc({.stage = Stage::Welcomed});
    ASSERT_TRUE(wc.connected);
    Client& c = wc.c();
    wc.LobbySays(LobbyMsgEntered);  // leave
    wc.LobbySays(LobbyMsgReconnect);
    ASSERT_TRUE(wc.world.RunUntil([&] {
        return wc.server.ConnectionCount() == 2 && c.net.TickFlag[SlotConnectionWatch] == -1;
    }));
    EXPECT_EQ(c.net.g_bCanRecon, 0);
    wc.conn().Close();  // lost before the next welcome
    wc.AdvanceSeconds(10);
    EXPECT_FALSE(c.frmReconnect.Loaded());
    EXPECT_EQ(c.net.TickFlag[SlotConnectionWatch], -1);  // the watch goes on watching
    EXPECT_FALSE(wc.Ended());
}

TEST(Reconnect, TheAttemptsStopWhenTheLobbyClosesTheTable) {
    for (int32_t request : {LobbyMsgEntered, LobbyMsgIdle}) {
        SCOPED_TRACE(request);
        TableClient wc({.stage = Stage::Welcomed});
        ASSERT_TRUE(wc.connected);
        Client& c = wc.c();
        ASSERT_TRUE(LoseTheServer(wc));
        wc.AdvanceSeconds(4.5);  // the first attempt finds nobody
        ASSERT_EQ(c.frmReconnect.ReconnectAttempts, 1);
        ASSERT_TRUE(wc.server.ListenAgain());
        wc.LobbySays(request);
        EXPECT_FALSE(c.frmReconnect.Loaded());
        // Neither a later attempt nor the give-up comes: the client waits for the lobby.
        wc.AdvanceSeconds(60);
        EXPECT_EQ(wc.server.ConnectionCount(), 1u);
        EXPECT_FALSE(wc.Ended());
        EXPECT_FALSE(wc.tc->TraceHas("重连失败"));
    }
}

TEST(Reconnect, TheWindowsButtons) {
    // The window stays hidden, so its buttons are never seen; their handlers still work.
    {
        TableClient wc({.stage = Stage::Welcomed});
        ASSERT_TRUE(wc.connected);
        Client& c = wc.c();
        LoadReconnectWindow(c);
        c.frmReconnect.pbReconnect.FireClick();
        EXPECT_FALSE(c.frmReconnect.TimerReconnect.Enabled());
        EXPECT_TRUE(c.frmReconnect.TimerCount.Enabled());
        EXPECT_EQ(c.frmReconnect.lbTime.Caption(), "1 秒后自动重连");
    }
    for (bool connected : {true, false}) {
        TableClient wc({.stage = Stage::Welcomed});
        ASSERT_TRUE(wc.connected);
        Client& c = wc.c();
        if (!connected) c.main.Winsock1.Close();
        int restores = wc.lobby.Restores();
        int16_t startButton = c.win.ButtonDisabled[2];
        LoadReconnectWindow(c);
        c.frmReconnect.pbCancel.FireClick();
        EXPECT_FALSE(c.frmReconnect.Loaded());
        EXPECT_FALSE(c.frmReconnect.TimerReconnect.Enabled());
        EXPECT_EQ(wc.lobby.Restores(), restores + (connected ? 0 : 1));
        EXPECT_EQ(c.main.GetWindowState() == plat::WindowState::Minimized, !connected);
        // Cancel resets the table only when the socket is down.
        EXPECT_EQ(c.win.ButtonDisabled[2], connected ? startButton : -1);
    }
}

}  // namespace
