// The 50 ms tick: sending one packet per tick, receiving and dispatching, the log-in slot, the
// countdowns, the connection watch, the silence watchdog, the hold-back of props packets, the
// plug-in relay and the keep-alive.
#include <gtest/gtest.h>

#include "connection/lobby_link.h"
#include "connection/packet.h"
#include "props/state.h"
#include "session/state.h"
#include "settlement/score_form.h"
#include "settlement/state.h"
#include "support/recording_plugin.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "table/turn_state.h"
#include "video/state.h"
#include "window/anigif/uc_ani_gif.h"
#include "window/main_form.h"
#include "window/resources.h"
#include "window/state.h"

namespace {

using test::Cmd;
using test::RecordingPlugin;
using test::Seconds;
using test::TableClient;
using test::Ticks;

// Checks the 50 ms tick by its effects: a case queues packets with SendCommand or has the server
// send them, advances simulated time, then reads the rings, the slot flags and what the server
// received. The tick's work is split into slots, switched on by -1 and off by 0 in net.TickFlag;
// some run only every few ticks, paced by net.TickCount. Cases therefore depend on exact tick
// counts, and an extra advance shifts the later expectations. A packet is 272 bytes with its
// command in byte 3, and Record builds the unsent form with one value to recognise it by.
MessageRecord Record(int16_t cmd, int16_t v0 = 0) {
    MessageRecord r;
    r.cmd = cmd;
    r.value[0] = v0;
    return r;
}

// Needs the log-in to have reached the server already: the subtraction is unsigned, so with
// nothing sent it would wrap to a huge number instead of giving 0.
size_t SentCount(TableClient& cc) {
    return cc.Sent().size() - 1;
}  // minus log-in

TEST(Scheduler, LogInGoesOutOnceConnectedAndTellsTheLobby) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    // The connect slot posts LobbyMsgReconnect at each run until the socket connects, so that
    // count depends on how long connecting took, while LobbyMsgEntered must come exactly once.
    EXPECT_GE(cc.lobby.CountPosted(LobbyMsgReconnect), 1);
    EXPECT_EQ(cc.lobby.CountPosted(LobbyMsgEntered), 1);
    EXPECT_EQ(c.net.LoginPending, -1);
    EXPECT_EQ(c.net.TickFlag[SlotConnect], 0);
    EXPECT_EQ(c.net.TickFlag[SlotConnectionWatch], -1);
    // Two more seconds give a slot that was left on the time to send a second log-in.
    cc.AdvanceSeconds(2);
    EXPECT_EQ(cc.Sent(CmdLogin).size(), 1u);
}

TEST(Scheduler, ConnectSlotNotifiesEveryRunUntilTheSocketConnects) {
    test::World w;
    test::FakeLobby lobby(w.Registry(), "Lobby");
    // Nobody listens on this port: the socket never connects.
    test::ScriptedServer server(w.Loop());
    // The port is read while the server still holds it and only then given up, which yields a
    // number that nobody answers on.
    int port = server.Port();
    server.StopListening();
    auto& tc = w.Start({test::CommandLine(port)});
    ASSERT_FALSE(tc.Ended());
    w.Advance(Ticks(20));  // five runs of the connect slot, every fourth tick
    EXPECT_EQ(lobby.CountPosted(LobbyMsgReconnect), 5);
    EXPECT_EQ(lobby.CountPosted(LobbyMsgEntered), 0);
    EXPECT_EQ(tc->net.TickFlag[SlotConnect], -1);
}

TEST(Scheduler, OnePacketLeavesPerTickInOrder) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    for (int16_t i = 0; i < 3; ++i) {
        // The loop index travels in value[0], so the order of arrival can be read back from the
        // packets.
        MessageRecord r = Record(40, i);
        SendCommand(c, r);
    }
    cc.AdvanceTicks(1);
    EXPECT_EQ(SentCount(cc), 1u);
    cc.AdvanceTicks(1);
    EXPECT_EQ(SentCount(cc), 2u);
    cc.AdvanceTicks(1);
    EXPECT_EQ(SentCount(cc), 3u);
    auto sent = cc.Sent(40);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sent[i].rec.value[0], i);
    cc.AdvanceTicks(1);
    EXPECT_EQ(c.net.TickFlag[SlotSend], 0);  // ring empty: the slot switches itself off
}

TEST(Scheduler, PartialPacketInTheSendRingSendsNothing) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    // Only the write index is moved: with the read index at 0 it becomes 271, one short of the 272
    // a packet takes. The modulo keeps the index inside the ring when the read index stands near
    // its end.
    c.net.SendWriteIndex = (c.net.SendReadIndex + 271) % RingSize;  // a packet but one byte
    // SendCommand was not used, so the slot has to be switched on by hand; otherwise nothing would
    // look at the ring and the case would prove nothing.
    test::SwitchSlot(c, SlotSend, true);
    cc.AdvanceTicks(2);
    EXPECT_EQ(SentCount(cc), 0u);
    EXPECT_EQ(c.net.TickFlag[SlotSend], 0);
}

TEST(Scheduler, PacketsWaitWhileTheSocketIsDown) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    c.main.Winsock1.Close();
    MessageRecord r = Record(40);
    SendCommand(c, r);
    cc.AdvanceTicks(2);
    EXPECT_EQ(c.net.TickFlag[SlotSend], 0);
    // A slot that is off does not mean an empty ring: the whole packet is still waiting, neither
    // sent nor dropped.
    EXPECT_EQ(WaitingBytes(c.net.SendWriteIndex, c.net.SendReadIndex), 272);
}

TEST(Scheduler, WaitingPacketsAreDispatchedOnePerTickThenEverySecondTick) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    std::vector<uint8_t> three;
    // The three packets go out as one run of bytes so that they wait together. The first echo byte
    // numbers them, and EchoToken[0] then tells which one was dispatched last.
    for (uint8_t i = 1; i <= 3; ++i) {
        auto b = Cmd(40).Echo(i, 0).Raw();
        three.insert(three.end(), b.begin(), b.end());
    }
    cc.SendBytes(three);
    auto waiting = [&] { return WaitingBytes(c.net.ReceiveWriteIndex, c.net.ReceiveReadIndex); };
    // The arrival restarts the slot's two-tick wait.
    cc.AdvanceTicks(1);
    EXPECT_EQ(waiting(), 3 * 272);
    // The second tick takes the first packet, leaving 544 of 816 bytes. While whole packets
    // remain, the slot runs again at the very next tick, so 272 and then 0 follow without a pause.
    cc.AdvanceTicks(1);
    EXPECT_EQ(waiting(), 2 * 272);
    EXPECT_EQ(c.net.EchoToken[0], 1);
    cc.AdvanceTicks(1);
    EXPECT_EQ(waiting(), 272);
    EXPECT_EQ(c.net.EchoToken[0], 2);
    cc.AdvanceTicks(1);
    EXPECT_EQ(waiting(), 0);
    EXPECT_EQ(c.net.EchoToken[0], 3);
    EXPECT_EQ(c.net.TickCount[SlotReceive], 0);  // back to every second tick
}

TEST(Scheduler, ReconnectResultKeepsTheEchoToken) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    cc.Send(Cmd(40).Echo(7, 8));
    cc.Send(Cmd(29).Echo(9, 9));
    // Six ticks leave room for both packets even at two ticks each. With too few, the second would
    // still be waiting and the token would be 7, 8 for the wrong reason.
    cc.AdvanceTicks(6);
    EXPECT_EQ(c.net.EchoToken[0], 7);
    EXPECT_EQ(c.net.EchoToken[1], 8);
}

TEST(Scheduler, KeepAliveEveryFiveSeconds) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    test::SetOwnSeat(c, 4);
    c.main.TimerKeepAlive.SetEnabled(true);
    cc.world.Advance(Seconds(5) - Ticks(1));
    EXPECT_EQ(cc.Sent(CmdKeepAlive).size(), 0u);
    // Together with the first advance this makes 20.1 s, which covers the sends at 5, 10, 15 and
    // 20 s, hence four packets.
    cc.world.Advance(Seconds(15) + Ticks(3));
    auto keep = cc.Sent(CmdKeepAlive);
    ASSERT_EQ(keep.size(), 4u);
    Packet expected = Cmd(24).Seat(4);
    EXPECT_EQ(keep[0].bytes, expected);
}

TEST(Scheduler, SilenceDuringAHandLeavesTheTableAfter5000Runs) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    // Silence is counted only while a hand runs, and the receive slot does the counting, so both
    // must be on before the wait starts.
    test::SetHandRunning(c);
    test::SwitchSlot(c, SlotReceive, true);
    int restores = cc.lobby.Restores();
    // The slot runs every second tick: 4999 runs take about 500 s.
    plat::Millis start = cc.world.Loop().Now();
    // Looking once per tick lets the wait stop exactly at 4999, before the run that acts on the
    // silence.
    ASSERT_TRUE(
        cc.world.RunUntil([&] { return c.session.SilentTicks == 4999; }, Seconds(600), Ticks(1)));
    // 4999 runs of two 50 ms ticks make 499,900 ms; the tolerance is the length of one run.
    EXPECT_NEAR(cc.world.Loop().Now() - start, 499900, 100);
    EXPECT_EQ(cc.lobby.Restores(), restores);
    // The 5000th run falls within these two ticks. It clears the count, tells the player, brings
    // the lobby back and minimises the table, but does not end the client.
    cc.AdvanceTicks(2);
    EXPECT_EQ(c.session.SilentTicks, 0);
    EXPECT_EQ(c.main.Sysmsg[0].List(0), "已经与服务器断开连接，请重新入座！");
    EXPECT_EQ(cc.lobby.Restores(), restores + 1);
    EXPECT_EQ(c.main.GetWindowState(), plat::WindowState::Minimized);
    EXPECT_FALSE(cc.Ended());
}

TEST(Scheduler, SilenceWithoutAHandIsNoLoss) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    test::SetHandRunning(c, false);
    test::SwitchSlot(c, SlotReceive, true);
    // Longer than the 500 s or so after which a running hand is left, so a count of 0 means that
    // silence is not counted here, not that the limit was still ahead.
    cc.AdvanceSeconds(600);
    EXPECT_EQ(c.session.SilentTicks, 0);
    EXPECT_NE(c.main.GetWindowState(), plat::WindowState::Minimized);
}

TEST(Scheduler, SilenceWithTheLobbyGoneEndsTheClient) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    test::SetHandRunning(c);
    test::SwitchSlot(c, SlotReceive, true);
    // Two more silent runs reach 5000, at most four ticks away, which spares the long wait; six
    // ticks leave a margin.
    test::SetSilentRuns(c, 4998);
    cc.lobby.Close();
    cc.AdvanceTicks(6);
    EXPECT_TRUE(cc.Ended());
    EXPECT_EQ(cc.Status(), ExitStatus::Normal);
}

TEST(Scheduler, ConnectionWatchHandsOverToReconnectingOrKeepsWatching) {
    {
        // The welcome makes a lost connection one to win back.
        TableClient cc({.stage = test::Stage::Welcomed});
        ASSERT_TRUE(cc.connected);
        Client& c = cc.c();
        cc.conn().Close();
        cc.AdvanceTicks(4);
        // Flag 0 means the watch has stopped because reconnecting takes over; the client itself
        // goes on.
        EXPECT_EQ(c.net.LoggedIn, 0);
        EXPECT_EQ(c.net.TickFlag[SlotConnectionWatch], 0);
        EXPECT_FALSE(cc.Ended());
    }
    {
        TableClient cc;
        ASSERT_TRUE(cc.connected);
        Client& c = cc.c();
        cc.conn().Close();
        cc.AdvanceSeconds(1);
        EXPECT_EQ(c.net.TickFlag[SlotConnectionWatch],
                  -1);  // without reconnecting it keeps watching
        EXPECT_FALSE(cc.Ended());
        // With the connection already lost, closing the lobby too leaves nothing to wait for, and
        // the client ends normally within two ticks.
        cc.lobby.Close();
        cc.AdvanceTicks(2);
        EXPECT_TRUE(cc.Ended());
        EXPECT_EQ(cc.Status(), ExitStatus::Normal);
    }
}

using test::InstallPlugin;

TEST(Scheduler, OwnCountdownRunsOutAndPressesTheBossKeyAfterTheLimit) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    RecordingPlugin& plugin = InstallPlugin(c);
    test::SetLoggedIn(c);
    // The boss key is due when the timeout count reaches this limit: round one leaves it at 1 and
    // nothing is pressed, round two brings it to 2.
    test::SetTimeoutLimit(c, 2);
    test::SetCountdownDefault(c, 8);
    for (int round = 1; round <= 2; ++round) {
        test::GiveOwnTurn(c, 3);
        // Five seconds outlast the three of the countdown, so the slot has switched itself off by
        // the time it is checked.
        cc.AdvanceSeconds(5);
        EXPECT_EQ(c.net.TickFlag[SlotActionCountdown], 0);
        EXPECT_EQ(c.turn.ActionState, 3);
        EXPECT_EQ(c.turn.TimeoutCount, round);
        // The boss key of the second round leaves the countdowns starting from 0.
        EXPECT_EQ(c.turn.ActionCountdown, round == 1 ? 8 : 0);
    }
    // F1 goes to the plug-in, then is pressed on the table, whose boss key passes it on too.
    EXPECT_EQ(plugin.keys, (std::vector<int16_t>{112, 112}));
    EXPECT_EQ(c.win.BossKeyUsed, -1);
    EXPECT_EQ(c.main.GetWindowState(), plat::WindowState::Minimized);
}

TEST(Scheduler, TimeoutLimitZeroNeverPressesTheBossKey) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    RecordingPlugin& plugin = InstallPlugin(c);
    test::SetLoggedIn(c);
    // 0 means no limit. Simply comparing the count with the limit would press the key in the first
    // round already, since 1 is not below 0.
    test::SetTimeoutLimit(c, 0);
    for (int round = 0; round < 4; ++round) {
        // A turn the player answered with a click, its countdown run out.
        test::GiveOwnTurn(c, 0);
        test::SetTurnAnswer(c, test::TurnAnswer::Clicked);
        cc.world.Advance(Seconds(1) + Ticks(2));
    }
    EXPECT_EQ(c.turn.TimeoutCount, 4);
    EXPECT_TRUE(plugin.keys.empty());
}

TEST(Scheduler, AnotherSeatsCountdownHidesTheClockAtZero) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    test::SetLoggedIn(c);
    test::SetCountdownDefault(c, 8);
    test::GiveOtherSeatsTurn(c, 7);
    c.main.Number.SetVisible(true);
    c.main.Time_Img.SetVisible(true);
    cc.world.Advance(Seconds(1) + Ticks(1));
    // Seven seconds were given and one has passed. The clock is green at 6 and turns red at 5, so
    // these two samples lie on either side of the change.
    EXPECT_EQ(c.main.Number.Caption(), "6");
    EXPECT_EQ(c.main.Number.ForeColor(), plat::Rgb(0, 255, 0));
    cc.AdvanceSeconds(1);
    EXPECT_EQ(c.main.Number.Caption(), "5");
    EXPECT_EQ(c.main.Number.ForeColor(), plat::Rgb(255, 0, 0));
    cc.AdvanceSeconds(6);
    EXPECT_FALSE(c.main.Number.Visible());
    EXPECT_FALSE(c.main.Time_Img.Visible());
    EXPECT_EQ(c.net.TickFlag[SlotActionCountdown], 0);
    // After running out, the countdown is set back to the default of 8, not to the 7 this turn
    // began with.
    EXPECT_EQ(c.turn.ActionCountdown, 8);
    // Another seat's run-out must not count towards the limit at which the player's own boss key
    // is pressed.
    EXPECT_EQ(c.turn.TimeoutCount, 0);
}

TEST(Scheduler, CountdownKeepsRunningAcrossMidnight) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    // Only the time of day matters, two seconds before midnight. Months count from 0 in std::tm,
    // so 11 is December, and -1 for tm_isdst leaves it to mktime to work out daylight saving.
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 11;
    tm.tm_mday = 12;
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 58;
    tm.tm_isdst = -1;
    cc.world.Loop().SetSimulatedWallClock(std::chrono::system_clock::from_time_t(std::mktime(&tm)));
    test::SetLoggedIn(c);
    test::GiveOtherSeatsTurn(c, 10);
    // Midnight falls two seconds into the wait. A countdown measured by seconds since midnight
    // would see the time jump back by nearly a day there and stall; this one must go on from 10 to
    // 5.
    cc.world.Advance(Seconds(5) + Ticks(1));
    EXPECT_EQ(c.turn.ActionCountdown, 5);
}

TEST(Scheduler, ReadyCountdownSendsReadyAndResetsOnlyOnce) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    test::SetLoggedIn(c);
    test::SetOwnSeat(c, 2);
    // The first round has the reset still to do, the second finds it done. The ready packet is
    // expected in both, the reset only in the first.
    for (int16_t resetDone : {0, -1}) {
        test::SetHandResetDone(c, resetDone != 0);
        // The start button shows whether the reset ran: enabled here, it is disabled again (-1) by
        // the reset and stays at 0 when the reset is skipped.
        test::EnableStartButton(c);
        test::StartReadyCountdown(c, 1);
        cc.world.Advance(Seconds(2) + Ticks(2));
        EXPECT_EQ(c.net.TickFlag[SlotReadyCountdown], 0);
        EXPECT_EQ(c.hand.HandResetDone, -1);
        EXPECT_EQ(c.win.ButtonDisabled[2], resetDone == 0 ? -1 : 0);
    }
    auto ready = cc.Sent(16);
    ASSERT_EQ(ready.size(), 2u);
    EXPECT_EQ(ready[0].bytes, Cmd(16).Seat(2).Values({0, 0, 0, 1}).Build());
}

TEST(Scheduler, ReadyCountdownStartsTheSeatChangeShowWhenArmed) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    test::SetLoggedIn(c);
    test::SetSeatChangePending(c);
    test::ArmSeatChange(c);
    test::SetAdUrl(c, "http://127.0.0.1/ad.gamead");
    // A bit other than 0 is put in place so that its clearing by the show can be seen.
    test::SetSeatBit(c, 1, 4);
    test::StartReadyCountdown(c, 0);
    cc.world.Advance(Seconds(1) + Ticks(2));
    EXPECT_EQ(c.table.custom[1].SeatBit, 0);
    EXPECT_TRUE(c.main.LblShuffle.Visible());
    EXPECT_EQ(c.main.LblShuffle.Caption(), "正在随机换座中..");
    EXPECT_TRUE(c.main.TimerShuffle.Enabled());
    EXPECT_EQ(c.main.WebBrowser2.LocationURL(), "http://127.0.0.1/ad.gamead");
    EXPECT_EQ(c.win.ShuffleShown, -1);
    EXPECT_EQ(c.win.ShufflePending, 0);
}

// One packet sent twice under given hold settings. The group is value0 divided by 8: 1032 to 1039
// give 129, 1040 gives 130, and 3088 to 3095 give 386. The flags use -1 for armed or running, and
// held tells whether the first of the two packets is kept back.
struct HoldCase {
    int16_t value0;
    int16_t holdA, holdB, gameRunning;
    bool held;
    const char* why;
};

TEST(Scheduler, PropsPacketsAreHeldBackAsTheHandRequires) {
    // The rows stand at the edges of the groups. Group 129 depends only on A, with or without a
    // hand, while group 386 needs B and no hand running. In the last row, adding -32768 sets just
    // the sign bit, turning 0x0408 into 0x8408: byte 8 becomes 132, and the packet goes out
    // although both holds are armed.
    const HoldCase cases[] = {
        {1032, -1, 0, -1, true, "group 129 while A is armed"},
        {1039, -1, 0, 0, true, "the last of group 129"},
        {1040, -1, 0, 0, false, "outside group 129"},
        {1032, 0, 0, 0, false, "A not armed"},
        {3088, 0, -1, 0, true, "group 386 between hands"},
        {3095, 0, -1, -1, false, "group 386 during a hand"},
        {3088, 0, 0, 0, false, "B not armed"},
        {-32768 + 1032, -1, -1, 0, false, "byte 8 of 128 or more"},
    };
    for (const auto& hc : cases) {
        TableClient cc;
        ASSERT_TRUE(cc.connected);
        Client& c = cc.c();
        PropsOf(c).HoldPropPacketA = hc.holdA;
        PropsOf(c).HoldPropPacketB = hc.holdB;
        test::SetHandRunning(c, hc.gameRunning != 0);
        MessageRecord r = Record(45, hc.value0);
        SendCommand(c, r);
        SendCommand(c, r);  // only the first matching packet is held
        cc.AdvanceTicks(4);
        size_t sent = cc.Sent(45).size();
        EXPECT_EQ(sent, hc.held ? 1u : 2u) << hc.why;
        if (hc.held) {
            // Choosing the store by holdA works because no held row arms both flags.
            const Packet& held = hc.holdA ? PropsOf(c).HeldPropPacketA : PropsOf(c).HeldPropPacketB;
            EXPECT_EQ(held[3], 45) << hc.why;
        }
    }
}

TEST(Scheduler, PluginItemsAreRelayedByKind) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    RecordingPlugin& plugin = InstallPlugin(c);
    // The packet below is built without an echo token; the relay has to write the client's current
    // one into bytes 260 and 261 before sending.
    test::SetEchoToken(c, {5, 6});
    Packet out = Cmd(45).Seat(1).Values({3, 0, 0, 0});
    plugin.items = {
        {2, "", std::vector<uint8_t>(out.begin(), out.end()), {}},
        {2, "", std::vector<uint8_t>(100, 1), {}},  // not a whole packet: dropped
        {4, "not a number", {}, {}},                // reads as key 0
        {4, "99999", {}, {}},                       // outside 16 bits: dropped
        {3, "2.6", {}, {}},
        {9, "", {}, {}},
    };
    cc.AdvanceTicks(4);
    // Items that are dropped or have no effect must still be taken off the plug-in's list, and
    // only the one whole packet may reach the server.
    EXPECT_TRUE(plugin.items.empty());
    auto sent = cc.Sent(45);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes[260], 5);
    EXPECT_EQ(sent[0].bytes[261], 6);
    EXPECT_FALSE(cc.Ended());
}

// A key item's text is read as a number and rounded; a text that is no number reads as key 0,
// a number outside 16 bits drops the item. F1 (112) is the boss key, which minimises the window.
TEST(Scheduler, PluginKeyItemsReadTheirTextAsARoundedKeyCode) {
    // True marks the texts that must come out as 112. 111.6 rounds up to it, and 112.5 has to give
    // 112 and not 113, as rounding halves to the even number does; 113.5 misses 112 whichever way
    // it goes. 1e400 is too large even for a double and must neither press a key nor end the
    // client.
    const std::pair<const char*, bool> cases[] = {
        {"112", true},  {"111.6", true}, {" 112 ", true},  {"112.5", true},   {"113.5", false},
        {"abc", false}, {"", false},     {"99999", false}, {"-70000", false}, {"1e400", false},
    };
    for (const auto& [text, bossKey] : cases) {
        TableClient cc;
        ASSERT_TRUE(cc.connected);
        Client& c = cc.c();
        RecordingPlugin& plugin = InstallPlugin(c);
        // Seat items with texts no seat can have go through the same reading without effect.
        plugin.items = {{4, text, {}, {}}, {3, text, {}, {}}, {5, text, {}, {}}};
        cc.AdvanceTicks(2);
        EXPECT_TRUE(plugin.items.empty()) << text;
        EXPECT_EQ(c.main.GetWindowState() == plat::WindowState::Minimized, bossKey) << text;
        EXPECT_FALSE(cc.Ended()) << text;
    }
}

TEST(Scheduler, EndOfHandWaitsForThePluginsScores) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    RecordingPlugin& plugin = InstallPlugin(c, 1);
    PropsOf(c).PropHandEnded = -1;
    PropsOf(c).PropScoreWait = -1;
    // The plug-in has not reported its scores yet, so four ticks may pass without the end of the
    // hand being dealt with.
    cc.AdvanceTicks(4);
    EXPECT_EQ(PropsOf(c).PropHandEnded, -1);  // still waiting
    // Nothing but the plug-in's answer changes here, so the tick must keep asking while the wait
    // flag is set.
    plugin.scoreReady = 1;
    cc.AdvanceTicks(2);
    EXPECT_EQ(PropsOf(c).PropHandEnded, 0);
    EXPECT_EQ(PropsOf(c).PropScoreWait, 0);
    EXPECT_EQ(plugin.showNext, 1);
}

// With chests the plug-in's results open the chests only when some seat has a prize; without
// one the settlement follows at once.
TEST(Scheduler, ChestsAreOfferedOnlyForAPrize) {
    // A single text filled in, away from the first place, is enough to count as a prize.
    PrizeTexts sideTwoLabel{};
    sideTwoLabel[0][2] = "宝石";
    struct PrizeCase {
        PrizeTexts prizes;
        bool chests;
    };
    for (const PrizeCase& k : {PrizeCase{{}, false}, PrizeCase{sideTwoLabel, true}}) {
        TableClient cc;
        ASSERT_TRUE(cc.connected);
        Client& c = cc.c();
        RecordingPlugin& plugin = InstallPlugin(c, 2);
        plugin.scorePrizes = k.prizes;
        plugin.scoreReady = 1;
        PropsOf(c).PropHandEnded = -1;
        PropsOf(c).PropScoreWait = -1;
        cc.AdvanceTicks(2);
        EXPECT_EQ(PropsOf(c).PropHandEnded, 0) << k.chests;
        // The two outcomes exclude each other. With a prize the chest countdown starts, while the
        // result window, the plug-in's next step and the ready countdown hold back; without one it
        // is the reverse.
        EXPECT_EQ(PropsOf(c).ChestCountdownOn, k.chests ? -1 : 0);
        EXPECT_EQ(c.Score.Visible(), !k.chests);
        EXPECT_EQ(plugin.showNext, k.chests ? 0 : 1);
        EXPECT_EQ(c.net.TickFlag[SlotReadyCountdown], k.chests ? 0 : -1);
    }
}

TEST(Scheduler, ChestCountdownOpensForThePlayerOrForTheOthers) {
    PrizeTexts ownPrize{};
    ownPrize[1][0] = "奖品";
    struct ChestCase {
        std::vector<double> gold;
        PrizeTexts prizes;
        // How long the countdown runs from its start at 5: the full 5 s when the player has a
        // chest to open, through gold or an own prize, but only 3 s when waiting for the others.
        int secondsUntilStop;
        const char* text;
    };
    const ChestCase cases[] = {
        {{10, 0, 0, 0}, {}, 5, "请选择一个宝箱打开"},
        {{0, 0, 0, 0}, ownPrize, 5, "请选择一个宝箱打开"},
        {{0, 0, 0, 0}, {}, 3, "请等待玩家打开宝箱"},
    };
    for (const auto& cs : cases) {
        TableClient cc;
        ASSERT_TRUE(cc.connected);
        Client& c = cc.c();
        InstallPlugin(c, 2);
        PropsOf(c).PropSeatGold = cs.gold;
        PropsOf(c).PropPrizeTexts = cs.prizes;
        PropsOf(c).ChestCountdownOn = -1;
        PropsOf(c).ChestCountdown = 5;
        PropsOf(c).ChestTick = 0;
        // The stop is bracketed by four ticks on either side: for 5 s the countdown must still be
        // on at 4.8 s and off at 5.2 s.
        cc.world.Advance(Seconds(cs.secondsUntilStop) - Ticks(4));
        EXPECT_EQ(PropsOf(c).ChestCountdownOn, -1) << cs.text;
        EXPECT_NE(c.main.LbProp.Caption().find(cs.text), std::string::npos);
        cc.AdvanceTicks(8);
        EXPECT_EQ(PropsOf(c).ChestCountdownOn, 0) << cs.text;
    }
}

TEST(Scheduler, ClaimWordHidesEveryTwoSecondsUntilSwitchedOff) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    test::StartClaimWordSlot(c, 2);
    c.main.Words.SetVisible(true);
    c.main.Speak[2].SetVisible(true);
    // Two seconds are 40 ticks, so the word is still there after 39 and gone after 41.
    cc.AdvanceTicks(39);
    EXPECT_TRUE(c.main.Words.Visible());
    cc.AdvanceTicks(2);
    EXPECT_FALSE(c.main.Words.Visible());
    EXPECT_FALSE(c.main.Speak[2].Visible());
    // The word is shown again without starting the slot anew; that it disappears once more proves
    // that the slot repeats.
    c.main.Words.SetVisible(true);
    cc.AdvanceTicks(40);
    EXPECT_FALSE(c.main.Words.Visible());
    EXPECT_EQ(c.net.TickFlag[SlotClaimWord], -1);
}

TEST(Scheduler, LatestDiscardBlinksThenStaysVisible) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    c.main.MJ_Image[5].SetVisible(true);  // the layout loads all 144 tiles
    // A count of 3 gives three changes, one every eight ticks: hidden, shown, hidden. The odd
    // count ends on hidden, so the fourth sample checks that the tile is brought back for good.
    test::BlinkDiscard(c, 5, 3);
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        cc.AdvanceTicks(8);
        seen.push_back(c.main.MJ_Image[5].Visible());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(c.table.DiscardBlinkCount, 0);
}

// The result window found the win animation still running: once it stops, the tick hides its
// background and shows the result window centred over the table window (not while minimised).
TEST(Scheduler, ResultWindowWaitsForTheWinAnimationToStop) {
    for (bool minimised : {false, true}) {
        TableClient cc;
        ASSERT_TRUE(cc.connected);
        Client& c = cc.c();
        // Away from the origin, so that centring which forgot to add the table window's own
        // position would be noticed.
        c.main.Move(1500, 900);
        if (minimised) c.main.SetWindowState(plat::WindowState::Minimized);
        c.Score.Hide();
        // A win animation of 16 frames of 80 ms, played once.
        anigif::ucAniGIF& animation = c.main.bombPlayer;
        ASSERT_TRUE(animation.LoadAnimatedGIF_Array(*FindResource("GIF", 580)));
        animation.SetLoops(1);
        animation.SetVisible(true);
        c.main.Img_bg.SetVisible(true);
        // Set only after the animation has been loaded and started; a tick that found it standing
        // still would show the result at once.
        test::HoldResultForAnimation(c);
        cc.AdvanceTicks(4);
        EXPECT_EQ(animation.Action(), 1);
        EXPECT_TRUE(c.main.Img_bg.Visible());
        EXPECT_FALSE(c.Score.Visible());
        int ticks = 4;
        // The limit of 100 ticks keeps an animation that never stops from hanging the test; the
        // check after the loop then reports it.
        while (animation.Action() != 0 && ticks < 100) {
            EXPECT_TRUE(c.main.Img_bg.Visible());
            cc.AdvanceTicks(1);
            ++ticks;
        }
        EXPECT_EQ(animation.Action(), 0);
        // 16 frames of 80 ms and 20 ms of decoding make 1300 ms, which is 26 ticks; one more is
        // allowed.
        EXPECT_LE(ticks, 27) << "20 ms of decoding and 16 frames of 80 ms";
        // The tick may have run just before the animation stopped, so it gets one more run to
        // notice.
        cc.AdvanceTicks(1);
        EXPECT_FALSE(c.main.Img_bg.Visible());
        EXPECT_EQ(c.settle.ScoreAfterAnimation, 0);
        EXPECT_EQ(c.Score.Visible(), !minimised);
        if (!minimised) {
            EXPECT_FLOAT_EQ(c.Score.Left(), (c.main.Width() - c.Score.Width()) / 2 + 1500);
            EXPECT_FLOAT_EQ(c.Score.Top(), (c.main.Height() - c.Score.Height()) / 2 + 900);
        }
    }
}

TEST(Scheduler, OwnCameraSwitchWaitsFourTicks) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    VideoOf(c).OwnCameraSwitchPending = -1;
    VideoOf(c).OwnCameraSwitchTicks = 0;
    std::vector<int16_t> seen;
    for (int i = 0; i < 4; ++i) {
        int16_t before = VideoOf(c).OwnCameraSwitchTicks;
        // Waits for the counter to change instead of a fixed time. The fourth step ends the switch
        // and sets the counter from 3 back to 0, which is why the last sample is 0.
        ASSERT_TRUE(cc.world.RunUntil([&] {
            return VideoOf(c).OwnCameraSwitchTicks != before ||
                   VideoOf(c).OwnCameraSwitchPending == 0;
        }));
        seen.push_back(VideoOf(c).OwnCameraSwitchTicks);
    }
    EXPECT_EQ(seen, (std::vector<int16_t>{1, 2, 3, 0}));
    EXPECT_EQ(VideoOf(c).OwnCameraSwitchPending, 0);
}

// More than a ring's worth of packets queued at once all reach the server, in order, one a tick.
TEST(Scheduler, PacketsQueuedBeyondTheRingAllLeaveInOrder) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    for (int16_t i = 0; i < 200; ++i) {
        MessageRecord r = Record(40, i);
        SendCommand(c, r);
    }
    // One tick for each packet and two to spare; at one packet per tick fewer than 200 could not
    // be enough.
    cc.AdvanceTicks(200 + 2);
    auto sent = cc.Sent(40);
    // A packet lost or doubled shows in the count, and one overwritten or out of order in the
    // values compared below.
    ASSERT_EQ(sent.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(sent[i].rec.value[0], i);
}

TEST(Scheduler, TickSwitchesItselfOffWhileItRuns) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    EXPECT_TRUE(c.main.TimerBong.Enabled());
    // Looks at the timer between ticks: a tick that switched it off and failed to switch it on
    // again would leave it disabled here, and every slot would stand still.
    cc.AdvanceTicks(10);
    EXPECT_TRUE(c.main.TimerBong.Enabled());
}

}  // namespace
