// The 50 ms tick: sending one packet per tick, receiving and dispatching, the log-in slot, the
// countdowns, the connection watch, the silence watchdog, the hold-back of props packets, the
// plug-in relay and the keep-alive.
#include <gtest/gtest.h>

#include "connection/lobby_link.h"
#include "connection/packet.h"
#include "props/plugin.h"
#include "support/connected.h"
#include "support/null_plugin.h"

namespace {

using test::Bytes;
using test::ConnectedClient;
using test::MakePacket;

// Only the command and the first value word are set. That word travels in bytes 8 and 9, which is
// where the tests look for it.
MessageRecord Record(int16_t cmd, int16_t v0 = 0) {
    MessageRecord r;
    r.cmd = cmd;
    r.value[0] = v0;
    return r;
}

// Call it only once the log-in packet has gone out: the count is unsigned, and with no packet at
// all it would wrap to a huge number.
size_t SentCount(ConnectedClient& cc) {
    return cc.conn().Packets().size() - 1;
}  // minus log-in

TEST(Scheduler, LogInGoesOutOnceConnectedAndTellsTheLobby) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    EXPECT_GE(cc.lobby.CountPosted(LobbyMsgReconnect), 1);
    EXPECT_EQ(cc.lobby.CountPosted(LobbyMsgEntered), 1);
    EXPECT_EQ(c.net.LoginPending, -1);
    // Once the socket is connected the connect slot (2) is off and the connection watch (5) has
    // taken over.
    EXPECT_EQ(c.net.TickFlag[2], 0);
    EXPECT_EQ(c.net.TickFlag[5], -1);
    // Two more seconds, forty ticks, show that the log-in packet is not repeated.
    cc.world.Advance(2000);
    EXPECT_EQ(cc.conn().PacketsWithCommand(18).size(), 1u);
}

TEST(Scheduler, ConnectSlotNotifiesEveryRunUntilTheSocketConnects) {
    test::World w;
    test::FakeLobby lobby(w.Registry(), "Lobby");
    // Nobody listens on this port: the socket never connects.
    test::ScriptedServer server(w.Loop());
    // The port is noted before the server stops listening, so the client is started with a port
    // where nobody answers.
    int port = server.Port();
    server.StopListening();
    auto& tc = w.Start({test::CommandLine(port)});
    ASSERT_FALSE(tc.Ended());
    w.Advance(1000);  // five runs of the connect slot, every 200 ms
    EXPECT_EQ(lobby.CountPosted(LobbyMsgReconnect), 5);
    EXPECT_EQ(lobby.CountPosted(LobbyMsgEntered), 0);
    // The slot stays on and keeps trying; neither success nor giving up has switched it off.
    EXPECT_EQ(tc->net.TickFlag[2], -1);
}

TEST(Scheduler, OnePacketLeavesPerTickInOrder) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    // All three are queued at the same moment, so the gap between them on the wire comes from the
    // tick alone.
    for (int16_t i = 0; i < 3; ++i) {
        MessageRecord r = Record(40, i);
        SendCommand(c, r);
    }
    cc.world.Advance(50);
    EXPECT_EQ(SentCount(cc), 1u);
    cc.world.Advance(50);
    EXPECT_EQ(SentCount(cc), 2u);
    cc.world.Advance(50);
    EXPECT_EQ(SentCount(cc), 3u);
    auto sent = cc.conn().PacketsWithCommand(40);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sent[i][9], i);
    cc.world.Advance(50);
    EXPECT_EQ(c.net.TickFlag[0], 0);  // ring empty: the slot switches itself off
}

TEST(Scheduler, PartialPacketInTheSendRingSendsNothing) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    // Moves the index by hand to leave 271 bytes waiting, one short of a packet. The modulo keeps
    // the index inside the ring.
    c.net.SendWriteIndex = (c.net.SendReadIndex + 271) % RingSize;
    c.net.TickFlag[0] = -1;
    cc.world.Advance(100);
    EXPECT_EQ(SentCount(cc), 0u);
    // The slot goes off although bytes remain; the next queued command switches it on again.
    EXPECT_EQ(c.net.TickFlag[0], 0);
}

TEST(Scheduler, PacketsWaitWhileTheSocketIsDown) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    // Closes the client's own socket, so the tick finds nothing to send through.
    c.main.Winsock1.Close();
    MessageRecord r = Record(40);
    SendCommand(c, r);
    cc.world.Advance(100);
    EXPECT_EQ(c.net.TickFlag[0], 0);
    // The slot is off, but the packet was not taken out of the ring: all its 272 bytes are still
    // waiting.
    EXPECT_EQ(WaitingBytes(c.net.SendWriteIndex, c.net.SendReadIndex), 272);
}

TEST(Scheduler, WaitingPacketsAreDispatchedOnePerTickThenEverySecondTick) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    std::vector<uint8_t> three;
    // Each packet carries its own number as echo token, so EchoToken[0] tells which one was
    // dispatched last.
    for (uint8_t i = 1; i <= 3; ++i) {
        auto b = Bytes(MakePacket(40, 0, {}, i, 0));
        three.insert(three.end(), b.begin(), b.end());
    }
    cc.Deliver(three);
    auto waiting = [&] { return WaitingBytes(c.net.ReceiveWriteIndex, c.net.ReceiveReadIndex); };
    // The arrival restarts the slot's two-tick wait.
    cc.world.Advance(50);
    // The first tick only counts. The second takes a packet, and from then on each tick takes one
    // until fewer than 272 bytes are left.
    EXPECT_EQ(waiting(), 3 * 272);
    cc.world.Advance(50);
    EXPECT_EQ(waiting(), 2 * 272);
    EXPECT_EQ(c.net.EchoToken[0], 1);
    cc.world.Advance(50);
    EXPECT_EQ(waiting(), 272);
    EXPECT_EQ(c.net.EchoToken[0], 2);
    cc.world.Advance(50);
    EXPECT_EQ(waiting(), 0);
    EXPECT_EQ(c.net.EchoToken[0], 3);
    EXPECT_EQ(c.net.TickCount[1], 0);  // back to every second tick
}

TEST(Scheduler, ReconnectResultKeepsTheEchoToken) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    cc.Deliver(Bytes(MakePacket(40, 0, {}, 7, 8)));
    // Command 29 arrives second with token 9, 9. An ordinary command would replace the stored 7,
    // 8, but this one must leave it alone.
    cc.Deliver(Bytes(MakePacket(29, 0, {}, 9, 9)));
    // Six ticks are enough for both packets to be dispatched, so an unchanged token does not
    // merely mean that the second is still waiting.
    cc.world.Advance(300);
    EXPECT_EQ(c.net.EchoToken[0], 7);
    EXPECT_EQ(c.net.EchoToken[1], 8);
}

TEST(Scheduler, KeepAliveEveryFiveSeconds) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    c.table.custom[0].seat = 4;
    c.main.TimerKeepAlive.SetEnabled(true);
    // Stops 10 ms before the first keep-alive is due.
    cc.world.Advance(4990);
    EXPECT_EQ(cc.conn().PacketsWithCommand(24).size(), 0u);
    // The clock now stands at 20,090 ms after the timer was enabled, past the runs at 5, 10, 15
    // and 20 seconds: four packets.
    cc.world.Advance(15100);
    auto keep = cc.conn().PacketsWithCommand(24);
    ASSERT_EQ(keep.size(), 4u);
    Packet expected = MakePacket(24, 4);
    EXPECT_EQ(keep[0], expected);
}

TEST(Scheduler, SilenceDuringAHandLeavesTheTableAfter5000Runs) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    c.dispatch.GameRunning = -1;
    // The watchdog counts inside the receive slot, so the slot must be on even though nothing
    // arrives.
    c.net.TickFlag[1] = -1;
    c.net.SilentTicks = 0;
    int restores = cc.lobby.Restores();
    // The slot runs every second tick: 4999 runs take about 500 s.
    plat::Millis start = cc.world.Loop().Now();
    ASSERT_TRUE(cc.world.RunUntil([&] { return c.net.SilentTicks == 4999; }, 600000, 50));
    // 4999 runs at 100 ms each make 499,900 ms; the tolerance allows for where in the two-tick
    // rhythm the count began.
    EXPECT_NEAR(cc.world.Loop().Now() - start, 499900, 100);
    EXPECT_EQ(cc.lobby.Restores(), restores);
    // Two more ticks bring run 5000. It starts the count again, shows the lost-connection message,
    // restores the lobby and minimises the window.
    cc.world.Advance(100);
    EXPECT_EQ(c.net.SilentTicks, 0);
    EXPECT_EQ(c.main.Sysmsg[0].List(0), "已经与服务器断开连接，请重新入座！");
    EXPECT_EQ(cc.lobby.Restores(), restores + 1);
    EXPECT_EQ(c.main.GetWindowState(), plat::WindowState::Minimized);
    // With the lobby still there the client only leaves the table and goes on running.
    EXPECT_FALSE(cc.tc->Ended());
}

TEST(Scheduler, SilenceWithoutAHandIsNoLoss) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    c.dispatch.GameRunning = 0;
    c.net.TickFlag[1] = -1;
    // Ten minutes are about 6000 runs of the slot, well past the limit of 5000, but outside a hand
    // the count never leaves zero.
    cc.world.Advance(600000);
    EXPECT_EQ(c.net.SilentTicks, 0);
    EXPECT_NE(c.main.GetWindowState(), plat::WindowState::Minimized);
}

TEST(Scheduler, SilenceWithTheLobbyGoneEndsTheClient) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    c.dispatch.GameRunning = -1;
    c.net.TickFlag[1] = -1;
    // Starts two runs short of the limit, so 300 ms are enough and the 500 seconds need not be
    // simulated.
    c.net.SilentTicks = 4998;
    // With no lobby to go back to, the same silence ends the client instead of minimising it.
    cc.lobby.Close();
    cc.world.Advance(300);
    EXPECT_TRUE(cc.tc->Ended());
}

TEST(Scheduler, ConnectionWatchHandsOverToReconnectingOrKeepsWatching) {
    {
        ConnectedClient cc;
        ASSERT_TRUE(cc.connected);
        Client& c = cc.c();
        // With reconnecting allowed, a lost connection clears the log-in flag and switches the
        // watch off, which leaves the way free for reconnecting.
        c.net.g_bCanRecon = -1;
        c.dispatch.LoggedIn = -1;
        cc.conn().Close();
        cc.world.Advance(200);
        EXPECT_EQ(c.dispatch.LoggedIn, 0);
        EXPECT_EQ(c.net.TickFlag[5], 0);
        EXPECT_FALSE(cc.tc->Ended());
    }
    {
        ConnectedClient cc;
        ASSERT_TRUE(cc.connected);
        Client& c = cc.c();
        cc.conn().Close();
        cc.world.Advance(1000);
        EXPECT_EQ(c.net.TickFlag[5], -1);  // without reconnecting it keeps watching
        EXPECT_FALSE(cc.tc->Ended());
        // The watch is still running on the dead connection, so it notices the missing lobby on a
        // later tick and ends the client.
        cc.lobby.Close();
        cc.world.Advance(100);
        EXPECT_TRUE(cc.tc->Ended());
    }
}

// A scripted plug-in: the test fills items and the score fields, the client collects them through
// the plug-in calls, and keys and showNext record what the client did in return.
class KeyPlugin : public test::NullPlugin {
  public:
    std::vector<int16_t> keys;
    int16_t lastState = 99;
    // The number of items still to be fetched; it falls by one with each GetSendBuff.
    int32_t CheckSendBuff() override { return static_cast<int32_t>(items.size()); }
    void GetSendBuff(std::string& picture, std::string& text, std::vector<uint8_t>& packet,
                     int32_t& kind, std::vector<int32_t>& geometry,
                     std::vector<int32_t>&) override {
        (void)picture;
        // With no item left the output arguments keep whatever the caller put in them.
        if (items.empty()) return;
        // A copy, not a reference: erasing the first element would leave a reference to it
        // pointing at another item or at nothing.
        auto item = items.front();
        items.erase(items.begin());
        kind = item.kind;
        text = item.text;
        packet = item.packet;
        geometry = item.geometry;
    }
    int32_t GetScoreInfo(std::vector<std::string>&, std::vector<double>& gold,
                         std::vector<std::string>& prizes) override {
        gold = scoreGold;
        prizes = scorePrizes;
        // Zero means that the scores are not there yet and keeps the end of the hand waiting.
        return scoreReady;
    }
    void InitShowNext(bool) override { ++showNext; }
    void rec_state(int32_t kind, int16_t& flag) override {
        if (kind == 3) lastState = flag;
    }
    void SetKeyDown(int16_t& key) override { keys.push_back(key); }

    // The kind decides which part counts: kind 2 uses the packet bytes, while kinds 3, 4 and 5
    // read the text as a number.
    struct Item {
        int32_t kind;
        std::string text;
        std::vector<uint8_t> packet;
        std::vector<int32_t> geometry;
    };
    std::vector<Item> items;
    int32_t scoreReady = 0;
    std::vector<double> scoreGold;
    std::vector<std::string> scorePrizes;
    int showNext = 0;
};

KeyPlugin& InstallPlugin(Client& c, int16_t state = 1) {
    // The client becomes the owner. The reference is taken before the move and stays good because
    // moving the pointer does not move the object; it lasts as long as the client keeps this
    // plug-in.
    auto p = std::make_unique<KeyPlugin>();
    KeyPlugin& ref = *p;
    c.props.PropPlugin = std::move(p);
    c.props.Prop_GameDllState = state;
    c.props.PropPluginReady = -1;
    return ref;
}

TEST(Scheduler, OwnCountdownRunsOutAndPressesTheBossKeyAfterTheLimit) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    KeyPlugin& plugin = InstallPlugin(c);
    c.dispatch.LoggedIn = -1;
    c.dispatch.TimeoutLimit = 2;
    c.dispatch.CountdownDefault = 8;
    // Both rounds are the same up to the timeout count. It reaches the limit of 2 in the second
    // one, and only then is the boss key pressed.
    for (int round = 1; round <= 2; ++round) {
        c.dispatch.ActionCountdown = 3;
        c.dispatch.OwnTurnCountdown = -1;
        c.dispatch.ActionState = 0;
        c.net.TickFlag[6] = -1;
        // Counting from 3 to 0 and one more second to run out fit into these five seconds.
        cc.world.Advance(5000);
        EXPECT_EQ(c.net.TickFlag[6], 0);
        // Running out changes the action state from 0 to 3, so the own turn ends without the
        // player.
        EXPECT_EQ(c.dispatch.ActionState, 3);
        EXPECT_EQ(c.dispatch.TimeoutCount, round);
        // The boss key of the second round leaves the countdowns starting from 0.
        EXPECT_EQ(c.dispatch.ActionCountdown, round == 1 ? 8 : 0);
    }
    // F1 goes to the plug-in, then is pressed on the table, whose boss key passes it on too.
    EXPECT_EQ(plugin.keys, (std::vector<int16_t>{112, 112}));
    EXPECT_EQ(c.win.BossKeyUsed, -1);
    EXPECT_EQ(c.main.GetWindowState(), plat::WindowState::Minimized);
}

TEST(Scheduler, TimeoutLimitZeroNeverPressesTheBossKey) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    KeyPlugin& plugin = InstallPlugin(c);
    c.dispatch.LoggedIn = -1;
    c.dispatch.TimeoutLimit = 0;
    for (int round = 0; round < 4; ++round) {
        // A countdown already at 0 runs out at the first second, so 1100 ms are enough for each
        // round.
        c.dispatch.ActionCountdown = 0;
        c.dispatch.OwnTurnCountdown = -1;
        c.dispatch.ActionState = 1;
        c.net.TickFlag[6] = -1;
        cc.world.Advance(1100);
    }
    // The timeouts are still counted with limit 0; it is only the key press that never comes.
    EXPECT_EQ(c.dispatch.TimeoutCount, 4);
    EXPECT_TRUE(plugin.keys.empty());
}

TEST(Scheduler, AnotherSeatsCountdownHidesTheClockAtZero) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    c.dispatch.LoggedIn = -1;
    c.dispatch.CountdownDefault = 8;
    c.dispatch.ActionCountdown = 7;
    // Zero marks the running countdown as another seat's, so its end may only hide the clock and
    // not act for the player.
    c.dispatch.OwnTurnCountdown = 0;
    c.net.TickFlag[6] = -1;
    c.main.Number.SetVisible(true);
    c.main.Time_Img.SetVisible(true);
    // The 20 ms over the second let the run that falls on the full second finish before the
    // caption is read.
    cc.world.Advance(1020);
    EXPECT_EQ(c.main.Number.Caption(), "6");
    EXPECT_EQ(c.main.Number.ForeColor(), plat::Rgb(0, 255, 0));
    cc.world.Advance(1000);
    EXPECT_EQ(c.main.Number.Caption(), "5");
    // The number is green at 6 and turns red at 5.
    EXPECT_EQ(c.main.Number.ForeColor(), plat::Rgb(255, 0, 0));
    // Six more seconds take the number from 5 to 0 and then past it, and that last run hides the
    // clock.
    cc.world.Advance(6000);
    EXPECT_FALSE(c.main.Number.Visible());
    EXPECT_FALSE(c.main.Time_Img.Visible());
    EXPECT_EQ(c.net.TickFlag[6], 0);
    EXPECT_EQ(c.dispatch.ActionCountdown, 8);
    // The countdown goes back to its default, but the player is not charged with a timeout for
    // someone else's turn.
    EXPECT_EQ(c.dispatch.TimeoutCount, 0);
}

TEST(Scheduler, CountdownKeepsRunningAcrossMidnight) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    // Sets the simulated clock to 23:59:58, so midnight passes two seconds into the run. The -1
    // for daylight saving lets mktime work it out for the local zone.
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 11;
    tm.tm_mday = 12;
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 58;
    tm.tm_isdst = -1;
    cc.world.Loop().SetSimulatedWallClock(std::chrono::system_clock::from_time_t(std::mktime(&tm)));
    c.dispatch.LoggedIn = -1;
    c.dispatch.ActionCountdown = 10;
    c.dispatch.OwnTurnCountdown = 0;
    c.net.TickFlag[6] = -1;
    // Five seconds take 10 down to 5. A comparison of times of day that stuck when the clock
    // jumped back to zero would leave it higher.
    cc.world.Advance(5050);
    EXPECT_EQ(c.dispatch.ActionCountdown, 5);
}

TEST(Scheduler, ReadyCountdownSendsReadyAndResetsOnlyOnce) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    c.dispatch.LoggedIn = -1;
    c.table.custom[0].seat = 2;
    // The first round finds the hand not yet reset, the second finds it done. Ready is sent in
    // both, the reset runs only in the first.
    for (int16_t resetDone : {0, -1}) {
        c.dispatch.HandResetDone = resetDone;
        // Serves as the witness: the reset disables this button (-1), so a 0 that survives means
        // that no reset took place.
        c.win.ButtonDisabled[2] = 0;
        c.dispatch.ActionCountdown = 1;
        c.net.TickFlag[7] = -1;
        // One second brings the countdown from 1 to 0, the next runs it out.
        cc.world.Advance(2100);
        EXPECT_EQ(c.net.TickFlag[7], 0);
        EXPECT_EQ(c.dispatch.HandResetDone, -1);
        EXPECT_EQ(c.win.ButtonDisabled[2], resetDone == 0 ? -1 : 0);
    }
    auto ready = cc.conn().PacketsWithCommand(16);
    ASSERT_EQ(ready.size(), 2u);
    // Ready is command 16 with the player's own seat and a 1 in the last value word.
    EXPECT_EQ(ready[0], MakePacket(16, 2, {0, 0, 0, 1}));
}

TEST(Scheduler, ReadyCountdownStartsTheSeatChangeShowWhenArmed) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    c.dispatch.LoggedIn = -1;
    // The show needs both this flag and SeatChangeArmed. Starting it clears this one, so that it
    // is not started again.
    c.win.ShufflePending = -1;
    c.dispatch.SeatChangeArmed = -1;
    c.win.GameAdUrl = "http://127.0.0.1/ad.gamead";
    c.win.ShuffleCaptions[0] = "正在随机换座中..";
    c.table.custom[1].seat = 4;
    c.dispatch.ActionCountdown = 0;
    c.net.TickFlag[7] = -1;
    cc.world.Advance(1100);
    // The other player's seat is emptied as the show begins, before any new seat is known.
    EXPECT_EQ(c.table.custom[1].seat, 0);
    EXPECT_TRUE(c.main.LblShuffle.Visible());
    EXPECT_EQ(c.main.LblShuffle.Caption(), "正在随机换座中..");
    EXPECT_TRUE(c.main.TimerShuffle.Enabled());
    EXPECT_EQ(c.main.WebBrowser2.LocationURL(), "http://127.0.0.1/ad.gamead");
    EXPECT_EQ(c.win.ShuffleShown, -1);
    EXPECT_EQ(c.win.ShufflePending, 0);
}

struct HoldCase {
    int16_t value0;
    int16_t holdA, holdB, gameRunning;
    bool held;
    const char* why;
};

TEST(Scheduler, PropsPacketsAreHeldBackAsTheHandRequires) {
    // The group is the first value divided by 8, rounded down: 1032 to 1039 give 129 and 1040
    // gives 130; 3088 to 3095 give 386. The last case keeps the low bits of 1032 but sets the top
    // bit, so byte 8 is 132, and nothing is held although A and B are both armed.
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
        ConnectedClient cc;
        ASSERT_TRUE(cc.connected);
        Client& c = cc.c();
        c.dispatch.HoldPropPacketA = hc.holdA;
        c.dispatch.HoldPropPacketB = hc.holdB;
        c.dispatch.GameRunning = hc.gameRunning;
        MessageRecord r = Record(45, hc.value0);
        SendCommand(c, r);
        SendCommand(c, r);  // only the first matching packet is held
        // Four ticks give both packets time to leave, so a missing one was held back and is not
        // just late.
        cc.world.Advance(200);
        size_t sent = cc.conn().PacketsWithCommand(45).size();
        EXPECT_EQ(sent, hc.held ? 1u : 2u) << hc.why;
        if (hc.held) {
            // In the held cases only one of the two flags is armed, so holdA alone tells which
            // buffer has the packet.
            const Packet& held = hc.holdA ? c.dispatch.HeldPropPacketA : c.dispatch.HeldPropPacketB;
            EXPECT_EQ(held[3], 45) << hc.why;
        }
    }
}

TEST(Scheduler, PluginItemsAreRelayedByKind) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    KeyPlugin& plugin = InstallPlugin(c);
    c.net.EchoToken = {5, 6};
    Packet out = MakePacket(45, 1, {3, 0, 0, 0});
    // Only the first item may reach the server. The others are a short packet, key texts that are
    // no number or too large, a seat with a fraction and an unknown kind; each must be used up
    // without blocking those behind it.
    plugin.items = {
        {2, "", std::vector<uint8_t>(out.begin(), out.end()), {}},
        {2, "", std::vector<uint8_t>(100, 1), {}},  // not a whole packet: dropped
        {4, "not a number", {}, {}},                // reads as key 0
        {4, "99999", {}, {}},                       // outside 16 bits: dropped
        {3, "2.6", {}, {}},
        {9, "", {}, {}},
    };
    cc.world.Advance(200);
    EXPECT_TRUE(plugin.items.empty());
    auto sent = cc.conn().PacketsWithCommand(45);
    ASSERT_EQ(sent.size(), 1u);
    // The relayed packet is stamped with the client's current token, although the plug-in built it
    // with zeros there.
    EXPECT_EQ(sent[0][260], 5);
    EXPECT_EQ(sent[0][261], 6);
    EXPECT_FALSE(cc.tc->Ended());
}

// A key item's text is read as a number and rounded; a text that is no number reads as key 0,
// a number outside 16 bits drops the item. F1 (112) is the boss key, which minimises the window.
TEST(Scheduler, PluginKeyItemsReadTheirTextAsARoundedKeyCode) {
    // The boss key is reached when the text rounds to 112, as 111.6 does. The half in 112.5 goes
    // down to 112, where rounding up would give 113, and 113.5 gives 114. 99999 and -70000 do not
    // fit 16 bits, and 1e400 is too large even for a double.
    const std::pair<const char*, bool> cases[] = {
        {"112", true},  {"111.6", true}, {" 112 ", true},  {"112.5", true},   {"113.5", false},
        {"abc", false}, {"", false},     {"99999", false}, {"-70000", false}, {"1e400", false},
    };
    for (const auto& [text, bossKey] : cases) {
        ConnectedClient cc;
        ASSERT_TRUE(cc.connected);
        Client& c = cc.c();
        KeyPlugin& plugin = InstallPlugin(c);
        // Seat items with texts no seat can have go through the same reading without effect.
        plugin.items = {{4, text, {}, {}}, {3, text, {}, {}}, {5, text, {}, {}}};
        cc.world.Advance(100);
        EXPECT_TRUE(plugin.items.empty()) << text;
        // Compares two truth values, so the cases without the boss key also prove that the window
        // was not minimised.
        EXPECT_EQ(c.main.GetWindowState() == plat::WindowState::Minimized, bossKey) << text;
        EXPECT_FALSE(cc.tc->Ended()) << text;
    }
}

TEST(Scheduler, EndOfHandWaitsForThePluginsScores) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    KeyPlugin& plugin = InstallPlugin(c, 1);
    c.dispatch.PropHandEnded = -1;
    // With the wait flag set, the end of the hand is put off from tick to tick until GetScoreInfo
    // returns something other than zero.
    c.dispatch.PropScoreWait = -1;
    cc.world.Advance(200);
    EXPECT_EQ(c.dispatch.PropHandEnded, -1);  // still waiting
    plugin.scoreReady = 1;
    cc.world.Advance(100);
    EXPECT_EQ(c.dispatch.PropHandEnded, 0);
    EXPECT_EQ(c.dispatch.PropScoreWait, 0);
    // The closing step must run once; the flags cleared above keep later ticks from repeating it.
    EXPECT_EQ(plugin.showNext, 1);
}

TEST(Scheduler, ChestCountdownOpensForThePlayerOrForTheOthers) {
    // Gold or a prize text of the seats decides the wording and the length: with something to win
    // the player is asked to choose a chest, otherwise to wait for the others.
    struct ChestCase {
        std::vector<double> gold;
        std::vector<std::string> prizes;
        int secondsUntilStop;
        const char* text;
    };
    const ChestCase cases[] = {
        {{10, 0, 0, 0}, {}, 5, "请选择一个宝箱打开"},
        {{0, 0, 0, 0}, {"", "奖品"}, 5, "请选择一个宝箱打开"},
        {{0, 0, 0, 0}, {"", ""}, 3, "请等待玩家打开宝箱"},
    };
    for (const auto& cs : cases) {
        ConnectedClient cc;
        ASSERT_TRUE(cc.connected);
        Client& c = cc.c();
        InstallPlugin(c, 2);
        c.props.PropSeatGold = cs.gold;
        c.props.PropPrizeTexts = cs.prizes;
        c.props.ChestCountdownOn = -1;
        // Each case starts from 5, but the one without gold or prizes is expected to stop after 3
        // seconds already.
        c.props.ChestCountdown = 5;
        c.net.ChestTick = 0;
        // Checks 200 ms before the expected stop and, after the next advance, 200 ms behind it, so
        // both stopping early and stopping late fail.
        cc.world.Advance(cs.secondsUntilStop * 1000 - 200);
        EXPECT_EQ(c.props.ChestCountdownOn, -1) << cs.text;
        EXPECT_NE(c.main.LbProp.Caption().find(cs.text), std::string::npos);
        cc.world.Advance(400);
        EXPECT_EQ(c.props.ChestCountdownOn, 0) << cs.text;
    }
}

TEST(Scheduler, ClaimWordHidesEveryTwoSecondsUntilSwitchedOff) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    // Picks the speech bubble that must vanish together with the word.
    c.table.BubbleSide = 2;
    c.net.TickFlag[9] = -1;
    c.net.TickCount[9] = 0;
    c.main.Words.SetVisible(true);
    c.main.Speak[2].SetVisible(true);
    // At 1950 ms the slot has counted 39 ticks; the fortieth, at 2000 ms, hides the word.
    cc.world.Advance(1950);
    EXPECT_TRUE(c.main.Words.Visible());
    cc.world.Advance(100);
    EXPECT_FALSE(c.main.Words.Visible());
    EXPECT_FALSE(c.main.Speak[2].Visible());
    // The slot was never switched off, so a word shown again is hidden again two seconds later
    // without any new order.
    c.main.Words.SetVisible(true);
    cc.world.Advance(2000);
    EXPECT_FALSE(c.main.Words.Visible());
    EXPECT_EQ(c.net.TickFlag[9], -1);
}

TEST(Scheduler, LatestDiscardBlinksThenStaysVisible) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    c.main.MJ_Image[5].SetVisible(true);  // the layout loads all 144 tiles
    c.table.PendingDiscardImage = 5;
    c.table.DiscardBlinkCount = 3;
    c.net.TickFlag[3] = -1;
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        // One sample for each step of the blinking; the tile starts visible, so the first step
        // hides it.
        cc.world.Advance(400);
        seen.push_back(c.main.MJ_Image[5].Visible());
    }
    // Three changes alone would end on hidden. The fourth sample shows that the tile is left
    // visible once the count is used up.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(c.table.DiscardBlinkCount, 0);
}

// The result window found the win animation still running: once it stops, the tick hides its
// background and shows the result window centred over the table window (not while minimised).
TEST(Scheduler, ResultWindowWaitsForTheWinAnimationToStop) {
    for (bool minimised : {false, true}) {
        ConnectedClient cc;
        ASSERT_TRUE(cc.connected);
        Client& c = cc.c();
        // Away from the corner of the screen, so that centring has to add the table window's own
        // position.
        c.main.Move(1500, 900);
        if (minimised) c.main.SetWindowState(plat::WindowState::Minimized);
        c.Score.Hide();
        c.main.Img_bg.SetVisible(true);
        // Action 1 stands for the animation still playing, and while it does neither the
        // background nor the result window may change.
        c.main.bombPlayer.SetAction(1);
        c.settle.ScoreAfterAnimation = -1;
        cc.world.Advance(200);
        EXPECT_TRUE(c.main.Img_bg.Visible());
        EXPECT_FALSE(c.Score.Visible());
        c.main.bombPlayer.SetAction(0);
        cc.world.Advance(50);
        EXPECT_FALSE(c.main.Img_bg.Visible());
        EXPECT_EQ(c.settle.ScoreAfterAnimation, 0);
        // The waiting flag is cleared in both cases, so a minimised table does not bring up the
        // result window later on.
        EXPECT_EQ(c.Score.Visible(), !minimised);
        if (!minimised) {
            // Half the difference of the widths, shifted by the 1500 the window was moved; the
            // height works the same way with 900.
            EXPECT_FLOAT_EQ(c.Score.Left(), (c.main.Width() - c.Score.Width()) / 2 + 1500);
            EXPECT_FLOAT_EQ(c.Score.Top(), (c.main.Height() - c.Score.Height()) / 2 + 900);
        }
    }
}

TEST(Scheduler, OwnCameraSwitchWaitsFourTicks) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    c.video.OwnCameraSwitchPending = -1;
    c.video.OwnCameraSwitchTicks = 0;
    std::vector<int16_t> seen;
    for (int i = 0; i < 4; ++i) {
        int16_t before = c.video.OwnCameraSwitchTicks;
        // Waits for the next change of the count, not for a fixed time. The second condition is
        // for the last step, where the count returns to 0 and the switch is no longer pending.
        ASSERT_TRUE(cc.world.RunUntil([&] {
            return c.video.OwnCameraSwitchTicks != before || c.video.OwnCameraSwitchPending == 0;
        }));
        seen.push_back(c.video.OwnCameraSwitchTicks);
    }
    EXPECT_EQ(seen, (std::vector<int16_t>{1, 2, 3, 0}));
    EXPECT_EQ(c.video.OwnCameraSwitchPending, 0);
}

// More than a ring's worth of packets queued at once all reach the server, in order, one a tick.
TEST(Scheduler, PacketsQueuedBeyondTheRingAllLeaveInOrder) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    // 200 packets are 54,400 bytes against a ring of 34,816, so some have to wait outside it until
    // there is room.
    for (int16_t i = 0; i < 200; ++i) {
        MessageRecord r = Record(40, i);
        SendCommand(c, r);
    }
    // One tick for each packet and two to spare.
    cc.world.Advance(200 * 50 + 100);
    auto sent = cc.conn().PacketsWithCommand(40);
    ASSERT_EQ(sent.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(sent[i][8] * 256 + sent[i][9], i);
}

TEST(Scheduler, TickSwitchesItselfOffWhileItRuns) {
    ConnectedClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    EXPECT_TRUE(c.main.TimerBong.Enabled());
    // The test sees the timer only between ticks, where it must be on again. A tick that left it
    // off would be the last one, and ten have passed here.
    cc.world.Advance(500);
    EXPECT_TRUE(c.main.TimerBong.Enabled());
}

}  // namespace
