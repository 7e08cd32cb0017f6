// The dispatcher: every command number reaches its handler, a named stand-in for the handlers
// still to come, or the props plug-in; the echo token of the latest packet; and a run-time error
// in a handler that restores the lobby window and ends the client.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "connection/lobby_link.h"
#include "connection/roster_state.h"
#include "dispatch/state.h"
#include "props/state.h"
#include "restore/state.h"
#include "session/frm_other_exit.h"
#include "settlement/state.h"
#include "support/recording_plugin.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "video/state.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

using test::Cmd;
using test::TableTest;

using Dispatcher = TableTest;

// What a command with a branch of its own does that the test can see.
struct Branch {
    const char* standIn = nullptr;                     // the stand-in it reaches
    std::function<bool(Client&)> done{};               // or the effect of its handler
    std::function<void(test::PacketBuilder&)> body{};  // what the packet needs for it
};

TEST_F(Dispatcher, EveryCommandReachesItsHandlerAndEveryOtherOneThePlugin) {
    const std::map<int, Branch> branches = {
        // The video steps of a hand each run once: their guards show they ran.
        {CmdDealTiles, {nullptr, [](Client& c) { return VideoOf(c).VideoGuards[1] == -1; }}},
        {CmdDiscard, {nullptr, [](Client& c) { return VideoOf(c).VideoGuards[2] == -1; }}},
        {CmdSeatName, {nullptr, [](Client& c) { return c.roster.RosterComplete == -1; }}},
        {CmdHandStart, {nullptr, [](Client& c) { return c.hand.juNum == 1; }}},
        // A draw ends the ready countdown that the sweep started.
        {CmdDrawTile, {nullptr, [](Client& c) { return c.net.TickFlag[SlotReadyCountdown] == 0; }}},
        {CmdTurn,
         {nullptr, [](Client& c) { return c.net.TickFlag[SlotActionCountdown] == -1; },
          [](test::PacketBuilder& p) { p.Seat(8); }}},
        {CmdClaim,
         {nullptr, [](Client& c) { return c.table.HuCount == 1; },
          [](test::PacketBuilder& p) {
              p.Seat(8).Values({ClaimHu, 0, 0, 0});
          }}},
        {CmdFlowerReplaced,
         {nullptr,
          [](Client& c) {
              // Another seat's flower bubble takes the place of the claim's word.
              const auto& b = c.main.tsSpeak;
              return !c.main.Words.Visible() &&
                     (b[0].Visible() || b[1].Visible() || b[2].Visible());
          },
          [](test::PacketBuilder& p) { p.Byte(8, 8); }}},  // its seat bit is in byte 8
        {CmdHandEnd, {nullptr, [](Client& c) { return VideoOf(c).VideoGuards[3] == -1; }}},
        {CmdSpecialTile,
         {nullptr,
          [](Client& c) { return c.hand.SpecialTile == 0x15 && c.hand.WallShownTile == 0x23; },
          [](test::PacketBuilder& p) {
              p.Values({0, 0, 0x15, 0x23});
          }}},
        {CmdRevealTiles,
         {nullptr,
          [](Client& c) {
              // The own row's size of the hand-end reveal is stored.
              return c.table.TileWidth[0] == ScaledInt(48, c.win.ScreenScaleX) &&
                     c.table.TileHeight[0] == ScaledInt(60, c.win.ScreenScaleY);
          },
          [](test::PacketBuilder& p) {
              p.Seat(8).Values({0, 0, 0, 0x23});
          }}},
        {CmdContinue, {nullptr, [](Client& c) { return c.dispatch.ContinuePromptArmed == 0; }}},
        {CmdSettlement, {nullptr, [](Client& c) { return c.settle.SettlementCount == 1; }}},
        {CmdLogin,
         {nullptr, [](Client& c) { return c.net.LoggedIn == -1; },
          [](test::PacketBuilder& p) { p.Byte(15, 1); }}},
        {CmdChat, {nullptr, [](Client&) { return true; }}},
        {CmdPlayerInfo,
         {nullptr, [](Client& c) { return c.roster.PlayerInfo[0].NickName == "me"; },
          [](test::PacketBuilder& p) { p.Seat(15).Gbk(kInfoNickNameAt, "me"); }}},
        {CmdPlayerLeft, {nullptr, [](Client& c) { return c.main.TimerKeepAlive.Enabled(); }}},
        {CmdServerNotice,
         {nullptr,
          [](Client& c) {
              bool closed = c.dispatch.TableClosed == -1 && c.frmOtherExit.Visible();
              // The notice leaves the table, which stops the scheduler: the sweep goes on with
              // it running again.
              c.main.TimerBong.SetEnabled(true);
              return closed;
          }}},
        {CmdPlayerReady,
         {nullptr, [](Client& c) { return c.main.OK[0].Visible(); },
          [](test::PacketBuilder& p) {
              p.Values({0, 0, 0, 1});
          }}},
        {CmdReconnectResult,
         {nullptr, [](Client& c) { return c.net.Reconnecting == -1; },
          [](test::PacketBuilder& p) { p.Byte(kReconnectAcceptedAt, 1); }}},
        {CmdTableSnapshot,
         {nullptr, [](Client& c) { return c.restore.RestoreDiscardCount[3] == 5; },
          [](test::PacketBuilder& p) { p.Seat(2).Byte(kParam2At, 5); }}},
        {CmdTableReset,
         {nullptr,
          [](Client& c) {
              return c.restore.RestoreDealerSeat == 4 && c.hand.SpecialTile == 0x15 &&
                     c.hand.WallShownTile == 0x23 && c.main.Host.Visible();
          },
          [](test::PacketBuilder& p) {
              p.Seat(4).Values({3, 4, 0x15, 0x23});
          }}},
        {CmdPropScoreReady, {nullptr, [](Client& c) { return PropsOf(c).PropScoreWait == -1; }}},
    };
    PropsOf(c()).Prop_swicth = 1;
    test::SwitchSlot(c(), SlotReadyCountdown, true);
    test::SetOwnSeat(c(), 1);  // the own seat, so that seat 8 is another one
    test::RecordingPlugin& plugin = test::InstallPlugin(c());
    for (int cmd = 0; cmd < 256; ++cmd) {
        SCOPED_TRACE(cmd);
        auto it = branches.find(cmd);
        test::PacketBuilder p = Cmd(static_cast<int16_t>(cmd));
        if (it != branches.end() && it->second.body) it->second.body(p);
        size_t relayed = plugin.received.size();
        long reached = it != branches.end() && it->second.standIn
                           ? tc->TraceCount(std::string("stand-in ") + it->second.standIn)
                           : 0;
        Dispatch(p);
        ASSERT_FALSE(Ended());
        if (it == branches.end()) {
            EXPECT_EQ(plugin.received.size(), relayed + 1);
            continue;
        }
        // Of the commands with a branch only 46 also goes to the plug-in.
        EXPECT_EQ(plugin.received.size(), relayed + (cmd == CmdPropScoreReady ? 1 : 0));
        if (it->second.standIn) {
            EXPECT_EQ(tc->TraceCount(std::string("stand-in ") + it->second.standIn), reached + 1);
        } else {
            EXPECT_TRUE(it->second.done(c()));
        }
    }
}

TEST_F(Dispatcher, WithoutARunningPluginOtherCommandsAreDropped) {
    for (int16_t state : {0, -1}) {
        test::RecordingPlugin& plugin = test::InstallPlugin(c(), state);
        for (int16_t cmd : {0, 10, 24, 28, 42, 44, 45, 46, 200})
            Dispatch(Cmd(cmd));
        EXPECT_TRUE(plugin.received.empty()) << state;
        EXPECT_EQ(PropsOf(c()).PropScoreWait, 0) << state;
    }
}

TEST_F(Dispatcher, AChatPacketOfThePluginReachesItOnceWhenReadNotFromTheDispatcher) {
    test::RecordingPlugin& plugin = test::InstallPlugin(c());
    Dispatch(Cmd(CmdChat).Bytes(kChatLengthAt, {0, 0, 1, 16}));
    EXPECT_EQ(plugin.received.size(), 1u);
}

// The plug-in writes into a copy: the packet read stays as it came for the dispatcher, which takes
// its echo token.
TEST_F(Dispatcher, WhatThePluginWritesIntoItsChatPacketLeavesTheEchoTokenAsItCame) {
    test::RecordingPlugin& plugin = test::InstallPlugin(c());
    plugin.writes = {{kEchoTokenAt, 7}, {kEchoTokenAt + 1, 8}};
    Dispatch(Cmd(CmdChat).Bytes(kChatLengthAt, {0, 0, 1, 16}).Echo(1, 2));
    ASSERT_EQ(plugin.received.size(), 1u);
    EXPECT_EQ(c().net.EchoToken, (EchoBytes{1, 2}));
}

TEST_F(Dispatcher, TheEchoTokenIsThatOfTheLatestPacketButAReconnectResult) {
    Dispatch(Cmd(CmdPlayerReady).Echo(1, 2));
    EXPECT_EQ(c().net.EchoToken, (EchoBytes{1, 2}));
    Dispatch(Cmd(CmdReconnectResult).Byte(kReconnectAcceptedAt, 1).Echo(3, 4));
    EXPECT_EQ(c().net.EchoToken, (EchoBytes{1, 2}));
    // A packet that is only dropped takes its token all the same.
    Dispatch(Cmd(42).Echo(5, 6));
    EXPECT_EQ(c().net.EchoToken, (EchoBytes{5, 6}));
}

TEST(DispatcherFailure, ARunTimeErrorInAHandlerRestoresTheLobbyAndEndsTheClient) {
    struct Case {
        const char* lobby;
        int restores;
    };
    for (const Case& k : {Case{"Lobby", 1}, Case{"", 0}}) {
        test::TableClient t({.commandLine = [&](int port) {
            return test::CommandLine(port, "player1", "TICKET", k.lobby);
        }});
        ASSERT_TRUE(t.connected);
        int restores = t.lobby.Restores();
        // One more player at the table than a 16-bit count holds.
        test::SetSeatedCount(t.c(), 32767);
        t.Dispatch(Cmd(CmdPlayerInfo));
        EXPECT_TRUE(t.Ended()) << k.lobby;
        EXPECT_EQ(t.Status(), ExitStatus::RuntimeError) << k.lobby;
        EXPECT_EQ(t.lobby.Restores() - restores, k.restores) << k.lobby;
        EXPECT_NE(t.tc->app->EndReason().find("run-time error in the dispatcher"),
                  std::string::npos);
    }
}

}  // namespace
