// The link with the lobby window: the lobby's status query, close request, forced close and
// reconnect request, the other messages, and restoring, minimising and notifying the lobby.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/client.h"
#include "connection/lobby_link.h"
#include "connection/packet_format.h"
#include "connection/state.h"
#include "platform/net/winsock.h"
#include "session/leave.h"
#include "support/files.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "table/hand_state.h"
#include "table/turn_state.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

using test::Cmd;
using test::Stage;
using test::TableClient;

// Whether a call ends the client.
bool Ends(test::TestClient& tc, const std::function<void()>& call) {
    try {
        call();
    } catch (const plat::ProgramEnded&) {
    }
    return tc.Ended();
}

// The same numbers go both ways with different meanings. From the lobby, LobbyMsgInGame asks for
// the status, LobbyMsgEntered asks the client to close and LobbyMsgIdle forces it to. From the
// client, LobbyMsgInGame and LobbyMsgIdle are answers. Flags use -1 for true and 0 for false.
TEST(LobbyLink, StatusQueryAnswersWhetherAHandRuns) {
    for (int16_t running : {0, -1}) {
        TableClient wc({.stage = Stage::Welcomed});
        ASSERT_TRUE(wc.connected);
        test::SetHandRunning(wc.c(), running != 0);
        wc.LobbySays(LobbyMsgInGame);
        wc.world.Loop().DoEvents();
        EXPECT_EQ(wc.lobby.CountPosted(LobbyMsgInGame), running ? 1 : 0);
        EXPECT_EQ(wc.lobby.CountPosted(LobbyMsgIdle), running ? 0 : 1);
    }
}

// A pending log-in is looked at before a running hand, so with both set the reply is
// LobbyMsgLoggingIn. Either one refuses the request and leaves the socket and the window as they
// are. The idle client leaves the table, whether or not it is connected.
TEST(LobbyLink, CloseRequestInEachState) {
    struct Case {
        const char* what;
        int16_t loginPending, gameRunning;
        bool connected;
        int32_t reply;
        bool leaves;
    };
    const Case cases[] = {
        {"logging in", -1, 0, true, LobbyMsgLoggingIn, false},
        {"logging in during a hand", -1, -1, true, LobbyMsgLoggingIn, false},
        {"a hand running", 0, -1, true, LobbyMsgInGame, false},
        {"idle and connected", 0, 0, true, LobbyMsgIdle, true},
        {"idle and not connected", 0, 0, false, LobbyMsgIdle, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TableClient wc({.stage = Stage::Welcomed});
        ASSERT_TRUE(wc.connected);
        Client& c = wc.c();
        test::SetOwnSeat(c, 4);
        // The connection watch is switched off along with the socket, so the case is a client at
        // rest without a connection, not one that has just lost it and may react during the ticks
        // below.
        if (!k.connected) {
            c.main.Winsock1.Close();
            test::SwitchSlot(c, SlotConnectionWatch, false);
        }
        test::SetLoginPending(c, k.loginPending != 0);
        test::SetHandRunning(c, k.gameRunning != 0);
        int restores = wc.lobby.Restores();
        wc.LobbySays(LobbyMsgEntered);
        wc.AdvanceTicks(2);
        // All three replies are counted, so a second answer next to the right one fails as well.
        for (int32_t msg : {LobbyMsgLoggingIn, LobbyMsgInGame, LobbyMsgIdle}) {
            EXPECT_EQ(wc.lobby.CountPosted(msg), msg == k.reply ? 1 : 0) << msg;
        }
        auto leaves = wc.Sent(16);
        if (k.leaves) {
            // The leave packet needs an open socket. Without one the client still minimises,
            // disables its button and answers, but sends nothing.
            if (k.connected) {
                ASSERT_EQ(leaves.size(), 1u);
                EXPECT_EQ(leaves[0].bytes, Cmd(16).Seat(4).Build());
            } else {
                EXPECT_TRUE(leaves.empty());
            }
            EXPECT_EQ(c.main.GetWindowState(), plat::WindowState::Minimized);
            EXPECT_EQ(c.main.Winsock1.State(), plat::Winsock::kClosed);
            EXPECT_EQ(c.win.ButtonDisabled[2], -1);
        } else {
            EXPECT_TRUE(leaves.empty());
            EXPECT_NE(c.main.GetWindowState(), plat::WindowState::Minimized);
            EXPECT_EQ(c.main.Winsock1.State(), plat::Winsock::kConnected);
        }
        EXPECT_EQ(wc.lobby.Restores(), restores);  // the lobby restores itself
        EXPECT_FALSE(wc.Ended());
    }
}

// The clock is read directly after LobbySays, with no advance in between, so the 400 ms pass while
// the message is being handled. A caller of LobbySays must expect the simulated time to have moved
// on when it returns.
TEST(LobbyLink, IdleReplyFollowsTheLeavePacketAndItsWait) {
    TableClient wc({.stage = Stage::Welcomed});
    ASSERT_TRUE(wc.connected);
    plat::Millis start = wc.world.Loop().Now();
    wc.LobbySays(LobbyMsgEntered);
    EXPECT_GE(wc.world.Loop().Now() - start, 400);
    EXPECT_EQ(wc.Sent(16).size(), 1u);
    EXPECT_EQ(wc.lobby.CountPosted(LobbyMsgIdle), 1);
}

// The lobby is looked up by its caption, and no window has this one. The status query and the
// close request are then dropped: the idle client, which would otherwise leave, stays connected
// and does not end.
TEST(LobbyLink, RequestsAreIgnoredWhileTheLobbyCannotBeFound) {
    TableClient wc({.stage = Stage::Welcomed});
    ASSERT_TRUE(wc.connected);
    Client& c = wc.c();
    test::SetLobbyCaption(c, "Somebody Else");
    wc.LobbySays(LobbyMsgInGame);
    wc.LobbySays(LobbyMsgEntered);
    wc.AdvanceSeconds(1);
    EXPECT_EQ(c.main.Winsock1.State(), plat::Winsock::kConnected);
    EXPECT_TRUE(wc.Sent(16).empty());
    EXPECT_FALSE(wc.Ended());
}

// LobbyMsgIdle from the lobby is the forced close. A hand is running in both rounds and a log-in
// is pending in the second, states in which the close request above is refused. Here the client
// leaves all the same and clears both flags. The total number of messages is compared, so an
// answer of whatever kind would show.
TEST(LobbyLink, ForcedCloseLeavesWhateverTheStateAndAnswersNothing) {
    for (int16_t pending : {0, -1}) {
        TableClient wc({.stage = Stage::Welcomed});
        ASSERT_TRUE(wc.connected);
        Client& c = wc.c();
        test::SetLoginPending(c, pending != 0);
        test::SetHandRunning(c);
        size_t before = wc.lobby.Messages().size();
        wc.LobbySays(LobbyMsgIdle);
        wc.AdvanceTicks(2);
        EXPECT_EQ(wc.Sent(16).size(), 1u);
        EXPECT_EQ(c.main.GetWindowState(), plat::WindowState::Minimized);
        EXPECT_EQ(c.hand.GameRunning, 0);
        EXPECT_EQ(c.net.LoginPending, 0);
        EXPECT_EQ(wc.lobby.Messages().size(), before);
    }
}

// Leaving first closes the socket and sets ButtonDisabled[2] to -1, so the 0 checked below is the
// work of the reconnect request.
TEST(LobbyLink, ReconnectRequestStartsTheNextTableWithALogIn) {
    TableClient wc({.stage = Stage::Welcomed});
    ASSERT_TRUE(wc.connected);
    Client& c = wc.c();
    wc.LobbySays(LobbyMsgEntered);  // leave the table first
    ASSERT_EQ(c.main.Winsock1.State(), plat::Winsock::kClosed);
    // Shown by hand, so that the request has something to hide.
    c.main.Time_Img.SetVisible(true);
    c.main.Number.SetVisible(true);

    wc.LobbySays(LobbyMsgReconnect);
    EXPECT_EQ(c.net.LoginPending, -1);
    EXPECT_EQ(c.win.ButtonDisabled[2], 0);
    EXPECT_FALSE(c.main.Time_Img.Visible());
    EXPECT_FALSE(c.main.Number.Visible());
    EXPECT_TRUE(c.main.TimerBong.Enabled());
    // The second connection counts as soon as it is accepted, before the log-in has arrived on it.
    // Waiting for 272 bytes as well makes sure that there is a packet to read below.
    ASSERT_TRUE(wc.world.RunUntil(
        [&] { return wc.server.ConnectionCount() == 2 && wc.conn().Received().size() >= 272; }));
    EXPECT_EQ(wc.Sent()[0].rec.cmd, 18);
    EXPECT_EQ(c.net.TickFlag[SlotConnectionWatch], -1);  // watching the new connection
}

// In the last second of the player's clock: the hand is over for this client, and its countdown
// neither counts a missed turn nor moves for it on the new connection.
TEST(LobbyLink, ReconnectRequestInAHandStopsThePlayersCountdown) {
    TableClient wc({.stage = Stage::Welcomed});
    ASSERT_TRUE(wc.connected);
    Client& c = wc.c();
    // One second is left on the player's own clock and its slot is switched on, so a countdown
    // that survived the reconnect would run out at the next second and act for the player.
    // HandResetDone starts at -1 to make its clearing visible.
    c.hand.GameRunning = -1;
    c.hand.HandResetDone = -1;
    c.turn.ActionCountdown = 1;
    c.turn.OwnTurnCountdown = -1;
    c.turn.ActionState = 1;
    c.net.TickFlag[SlotActionCountdown] = -1;
    wc.LobbySays(LobbyMsgReconnect);
    ASSERT_TRUE(wc.world.RunUntil(
        [&] { return wc.server.ConnectionCount() == 2 && wc.conn().Received().size() >= 272; }));
    // Completes the log-in, so the client goes on as a seated one. A log-in packet with no values
    // set would end it as refused.
    wc.Dispatch(Cmd(CmdLogin).Values({3, 8, 0, 1}));
    // Three seconds are well past the one that was left. A countdown still running would show as a
    // missed turn, a changed ActionState or a second packet after the log-in.
    wc.world.Advance(3000);
    EXPECT_EQ(c.turn.TimeoutCount, 0);
    EXPECT_EQ(c.turn.ActionState, 1);
    ASSERT_EQ(wc.Sent().size(), 1u);
    EXPECT_EQ(wc.Sent()[0].rec.cmd, CmdLogin);
    // The table on screen waits for the next seating to reset it.
    EXPECT_EQ(c.hand.HandResetDone, 0);
}

// No leave comes before the request here, so the old socket is still open when it arrives. The
// client has to make a second connection and also close the first, which the server sees as
// connection 0.
TEST(LobbyLink, ReconnectRequestWhileConnectedReopensTheSocket) {
    TableClient wc({.stage = Stage::Welcomed});
    ASSERT_TRUE(wc.connected);
    wc.LobbySays(LobbyMsgReconnect);
    ASSERT_TRUE(wc.world.RunUntil(
        [&] { return wc.server.ConnectionCount() == 2 && wc.conn().Received().size() >= 272; }));
    EXPECT_TRUE(wc.world.RunUntil([&] { return wc.server.At(0).Closed(); }));
}

// Minimise and restore reach the window as system commands and must keep working although the form
// looks at messages for the lobby's numbers. After 0x401 the client is still connected and has
// posted no idle reply, so it was not taken for a request to close.
TEST(LobbyLink, OtherMessagesTakeTheWindowsOwnPath) {
    TableClient wc({.stage = Stage::Welcomed});
    ASSERT_TRUE(wc.connected);
    Client& c = wc.c();
    c.main.Deliver(plat::kWmSysCommand, plat::kScMinimize, 0);
    EXPECT_EQ(c.main.GetWindowState(), plat::WindowState::Minimized);
    c.main.Deliver(plat::kWmSysCommand, plat::kScRestore, 0);
    EXPECT_EQ(c.main.GetWindowState(), plat::WindowState::Normal);
    c.main.Deliver(0x401, 0, 0);  // a number next to the lobby's does nothing
    EXPECT_EQ(c.main.Winsock1.State(), plat::Winsock::kConnected);
    EXPECT_EQ(wc.lobby.CountPosted(LobbyMsgIdle), 0);
}

// Restoring and minimising end the client when a named lobby can't be found, while notifying lets
// it go on. A caption of blanks counts as empty: then none of the three does anything, even with
// the lobby's window open.
TEST(LobbyLink, RestoreMinimiseAndNotifyByCaption) {
    struct Case {
        const char* what;
        std::string caption;
        bool lobbyThere;
        int restores, minimizes, notes;
        bool restoreEnds, minimiseEnds;
    };
    const Case cases[] = {
        {"lobby found", "Lobby", true, 1, 1, 1, false, false},
        {"lobby gone", "Lobby", false, 0, 0, 0, true, true},
        // An empty caption means no lobby, for minimising too.
        {"no lobby caption", "  ", true, 0, 0, 0, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each call gets a client of its own, because one that has ended is of no use to the next
        // call.
        for (int call = 0; call < 3; ++call) {
            TableClient wc({.stage = Stage::Welcomed});
            ASSERT_TRUE(wc.connected);
            Client& c = wc.c();
            test::SetLobbyCaption(c, k.caption);
            if (!k.lobbyThere) wc.lobby.Close();
            // Starting up may already have touched the lobby, so the checks compare with the
            // counts taken here.
            int restores = wc.lobby.Restores(), minimizes = wc.lobby.Minimizes();
            int notes = wc.lobby.CountPosted(LobbyMsgHandStarted);
            bool ended = Ends(*wc.tc, [&] {
                if (call == 0) RestoreLobbyWindow(c);
                if (call == 1) MinimizeLobbyWindow(c);
                if (call == 2) NotifyLobby(c, LobbyMsgHandStarted);
            });
            // Lets posted messages reach the lobby's window before they are counted.
            wc.world.Loop().DoEvents();
            switch (call) {
                case 0:
                    EXPECT_EQ(wc.lobby.Restores() - restores, k.restores);
                    EXPECT_EQ(ended, k.restoreEnds);
                    break;
                case 1:
                    EXPECT_EQ(wc.lobby.Minimizes() - minimizes, k.minimizes);
                    EXPECT_EQ(ended, k.minimiseEnds);
                    break;
                default:
                    EXPECT_EQ(wc.lobby.CountPosted(LobbyMsgHandStarted) - notes, k.notes);
                    EXPECT_FALSE(ended);
            }
        }
    }
}

// A window registry that cannot be read (here: no descriptor left to read it with) is no
// lobby gone. The trace says what could not be read and why, once while it lasts; the lobby
// window last found is restored, minimised and told in the meantime; the lobby's requests are
// answered; and the client stays. Once the registry can be read, a lobby that went is gone.
TEST(LobbyLink, ARegistryThatCannotBeReadIsNoLobbyGone) {
    TableClient wc({.stage = Stage::Welcomed});
    ASSERT_TRUE(wc.connected);
    Client& c = wc.c();
    // The trace line names the system's own text for "too many open files" and the path of the
    // registry, so the test fails if the reason is lost or another file was the one not read.
    const std::string unread = std::string("lobby window not looked up, ") + std::strerror(EMFILE) +
                               ": " + (wc.world.RuntimeDir() / "windows").string();
    const int restores = wc.lobby.Restores(), minimizes = wc.lobby.Minimizes();
    const int started = wc.lobby.CountPosted(LobbyMsgHandStarted);
    {
        // Holds from here to the end of the block, where the registry becomes readable again. It
        // comes after the client has connected, since connecting needs descriptors too.
        test::NoMoreOpenFiles limit;
        ASSERT_TRUE(limit.Ok());
        EXPECT_FALSE(Ends(*wc.tc, [&] { RestoreLobbyWindow(c); }));
        EXPECT_FALSE(Ends(*wc.tc, [&] { MinimizeLobbyWindow(c); }));
        EXPECT_FALSE(Ends(*wc.tc, [&] { NotifyLobby(c, LobbyMsgHandStarted); }));
        wc.world.Loop().DoEvents();
        EXPECT_EQ(wc.lobby.Restores() - restores, 1);
        EXPECT_EQ(wc.lobby.Minimizes() - minimizes, 1);
        EXPECT_EQ(wc.lobby.CountPosted(LobbyMsgHandStarted) - started, 1);
        // Three look-ups have failed by now, one for each call above, and they share a single
        // trace line.
        EXPECT_EQ(wc.tc->TraceCount(unread), 1) << "once while it lasts";
        // The lobby's status query is answered, and its close request leaves the table.
        wc.LobbySays(LobbyMsgInGame);
        wc.LobbySays(LobbyMsgEntered);
        wc.AdvanceTicks(2);
        // Two idle replies: one to the status query, as no hand is running, and one to the close
        // request. Both requests had to find the lobby while the registry was still unreadable.
        EXPECT_EQ(wc.lobby.CountPosted(LobbyMsgIdle), 2);
        EXPECT_EQ(wc.Sent(16).size(), 1u);
        EXPECT_EQ(c.main.GetWindowState(), plat::WindowState::Minimized);
        EXPECT_FALSE(wc.Ended()) << wc.tc->app->EndReason();
    }
    // This look-up succeeds, which ends the first failure. The next one is then traced anew, and
    // that is why the count rises to 2 below. Without this call it would stay at 1.
    NotifyLobby(c, LobbyMsgHandStarted);  // read again
    {
        // Again, now that the table's connection is closed.
        test::NoMoreOpenFiles limit;
        ASSERT_TRUE(limit.Ok());
        // Leaving by the table's own way gives the screen to the lobby last found.
        EXPECT_FALSE(Ends(*wc.tc, [&] { GiveScreenToLobby(c); }));
        // Counted from the start of the test: one restore in the first block and one here. The
        // close request in between added none.
        EXPECT_EQ(wc.lobby.Restores() - restores, 2);
        EXPECT_EQ(wc.tc->TraceCount(unread), 2) << "once more after a look-up that read it";
    }
    wc.lobby.Close();
    {
        // The lobby has gone, but nobody can tell yet.
        test::NoMoreOpenFiles limit;
        ASSERT_TRUE(limit.Ok());
        // The window last found is tried and is no longer there. That is traced, but does not end
        // the client, because an unreadable registry can't prove that the lobby has gone.
        EXPECT_FALSE(Ends(*wc.tc, [&] { RestoreLobbyWindow(c); }));
        EXPECT_TRUE(wc.tc->TraceHas("lobby window not reached (restore)"));
        EXPECT_FALSE(wc.Ended()) << wc.tc->app->EndReason();
    }
    // The limit is lifted and the registry can be read. It no longer lists the lobby, so the same
    // call now ends the client, with the normal status.
    EXPECT_TRUE(Ends(*wc.tc, [&] { RestoreLobbyWindow(c); }));
    EXPECT_EQ(wc.Status(), ExitStatus::Normal);
}

// Every end of the client's own kind keeps its status and its reason when the lobby window is
// gone or cannot be looked up: restoring it on the way out does what it can and ends nothing.
TEST(LobbyLink, AnEndOfItsOwnKeepsItsStatusWhateverTheLobbyRestoreMeets) {
    // The cause runs on a connected client and must end it. The status and the reason are those of
    // the cause, not of a lobby that could not be restored.
    struct End {
        const char* what;
        std::function<void(TableClient&)> cause;
        ExitStatus status;
        const char* reason;
    };
    const End ends[] = {
        {"a run-time error in the dispatcher",
         [](TableClient& t) {
             // One more player at the table than a 16-bit count holds.
             test::SetSeatedCount(t.c(), 32767);
             // Adds one player to 32767. The sum, 32768, does not fit, and the dispatcher turns
             // the error into an end with its own prefix in the reason.
             t.Dispatch(Cmd(CmdPlayerInfo));
         },
         ExitStatus::RuntimeError, "run-time error in the dispatcher: overflow"},
        {"a run-time error no handler catches",
         [](TableClient& t) {
             plat::EventLoop& loop = t.world.Loop();
             // Thrown from an event of the loop, outside the dispatcher, so the reason starts with
             // "unhandled" instead. The event is due at once but runs when the loop is advanced
             // below.
             loop.ScheduleAt(
                 loop.Now(),
                 [] { throw plat::RuntimeError(plat::RuntimeError::kOverflow, "overflow"); },
                 t.tc->app.get());
             t.AdvanceTicks(1);
         },
         ExitStatus::RuntimeError, "unhandled run-time error: overflow"},
        {"a refused log-in", [](TableClient& t) { t.Dispatch(Cmd(CmdLogin)); },
         ExitStatus::LoginRefused, "验证错误，请重新登陆游戏！"},
        {"a refused reconnect",
         [](TableClient& t) {
             t.Dispatch(Cmd(29).Values({0, 0, 0, 2}));
         },
         ExitStatus::ReconnectRefused, "reconnect refused"},
        {"an overflowing receive ring",
         [](TableClient& t) { t.SendBytes(std::vector<uint8_t>(RingSize, 0)); },
         ExitStatus::ReceiveRingOverflow, "receive ring overflow"},
    };
    for (const End& e : ends) {
        for (bool unreadable : {false, true}) {
            SCOPED_TRACE(std::string(e.what) +
                         (unreadable ? ", the registry unreadable" : ", the lobby gone"));
            TableClient wc;
            ASSERT_TRUE(wc.connected);
            // Optional, so that one body serves both rounds: the limit is set in the round with
            // the unreadable registry, and in the other the lobby is closed instead. It is set
            // after the client has connected and before the cause runs.
            std::optional<test::NoMoreOpenFiles> limit;
            if (unreadable) {
                limit.emplace();
                ASSERT_TRUE(limit->Ok());
            } else {
                wc.lobby.Close();
            }
            e.cause(wc);
            // Lifted before the checks, so that they and the teardown of the client have
            // descriptors again.
            limit.reset();
            EXPECT_TRUE(wc.Ended());
            EXPECT_EQ(wc.Status(), e.status);
            EXPECT_EQ(wc.tc->app->EndReason(), e.reason);
        }
    }
}

}  // namespace
