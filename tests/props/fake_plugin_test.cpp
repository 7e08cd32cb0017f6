// The scripted fake plug-in at work in the client's relay: code run inside a member, many items
// at once, a member that fails, the seat items reaching their handlers, and its packets held back
// from a hand's end until the next hand starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chat/talk_form.h"
#include "commands/info_popup.h"
#include "connection/packet.h"
#include "dispatch/state.h"
#include "props/plugin_lifecycle.h"
#include "props/prop_host.h"
#include "props/state.h"
#include "settlement/score_form.h"
#include "support/packets.h"
#include "support/recording_plugin.h"
#include "support/seating.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "window/main_form.h"

namespace {

using test::RecordingPlugin;
using test::TableClient;

int Entered(const RecordingPlugin& p, const std::string& member) {
    return static_cast<int>(std::count(p.entered.begin(), p.entered.end(), member));
}

// The plug-in is unloaded while it hands out its first item: the relay asks it for no more.
TEST(FakePlugin, APluginUnloadedInsideItsItemIsAskedForNoMore) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    RecordingPlugin& plugin = test::InstallPlugin(c);
    plugin.items = {{0, "一"}, {0, "二"}, {0, "三"}};
    plugin.inside["GetSendBuff"] = [&c] {
        int16_t flag = 0;
        ExitProp(c, flag);
    };
    cc.AdvanceTicks(4);
    EXPECT_EQ(Entered(plugin, "GetSendBuff"), 1);
    EXPECT_EQ(plugin.items.size(), 2u);
    EXPECT_EQ(PropsOf(c).Prop_GameDllState, 0);
    EXPECT_FALSE(cc.Ended());
}

// Twenty items waiting at once are taken eight a tick; the rest wait for the next ticks, and
// every one arrives, in order.
TEST(FakePlugin, ManyItemsAreTakenEightATickAndNoneIsLost) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    RecordingPlugin& plugin = test::InstallPlugin(c);
    for (int i = 1; i <= 20; ++i)
        plugin.items.push_back({0, std::to_string(i)});
    ASSERT_TRUE(cc.world.RunUntil([&] { return plugin.items.size() < 20; }, test::Ticks(2), 1));
    std::vector<size_t> left = {plugin.items.size()};
    for (int tick = 0; tick < 3; ++tick) {
        cc.AdvanceTicks(1);
        left.push_back(plugin.items.size());
    }
    EXPECT_EQ(left, (std::vector<size_t>{12, 4, 0, 0}));
    std::vector<std::string> lines = c.Talk.Text1.Items();
    ASSERT_EQ(lines.size(), 20u);
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(lines[static_cast<size_t>(i - 1)], " " + std::to_string(i));
}

// A plug-in that hands out packets faster than they leave (eight a tick in, one a tick out)
// fills the queue only up to its bound: what overflows is dropped, the first drop traced and the
// run's length once a packet of the plug-in's is queued again. What was queued leaves in order.
TEST(FakePlugin, PacketsBeyondTheQueuesBoundAreDroppedAndTraced) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    RecordingPlugin& plugin = test::InstallPlugin(c);
    const auto numbered = [](int i) {
        Packet p = test::Cmd(CmdPropAction).Values({static_cast<int16_t>(i), 0, 0, 0});
        return std::vector<uint8_t>(p.begin(), p.end());
    };
    constexpr int kFlood = 8 * 100;
    for (int i = 0; i < kFlood; ++i)
        plugin.items.push_back({2, "", numbered(i)});
    const std::string full = "props plug-in: 256 packets wait to be sent; its packets are dropped";
    size_t most = 0;
    for (int tick = 0; tick < 110; ++tick) {
        cc.AdvanceTicks(1);
        most = std::max(most, QueuedPackets(c));
    }
    EXPECT_TRUE(plugin.items.empty());
    EXPECT_EQ(most, 256u);
    EXPECT_EQ(cc.tc->TraceCount(full), 1);

    // Once the queue has drained, the plug-in's next packet is queued and the drops counted.
    cc.AdvanceTicks(300);
    ASSERT_EQ(QueuedPackets(c), 0u);
    plugin.items = {{2, "", numbered(kFlood)}};
    cc.AdvanceTicks(4);
    std::vector<int16_t> sent;
    for (const auto& s : cc.Sent(CmdPropAction))
        sent.push_back(s.rec.value[0]);
    ASSERT_FALSE(sent.empty());
    EXPECT_TRUE(std::is_sorted(sent.begin(), sent.end()));
    EXPECT_EQ(sent.back(), kFlood);
    const size_t dropped = kFlood + 1 - sent.size();
    EXPECT_GT(dropped, 0u);
    EXPECT_EQ(
        cc.tc->TraceCount("props plug-in: " + std::to_string(dropped) + " of its packets dropped"),
        1);
}

// A failing member gives the fake up as a library's failed call does: the host hears of it once
// and the plug-in hands out nothing more.
TEST(FakePlugin, AFailingMemberGivesThePluginUpOnce) {
    TableClient cc;
    ASSERT_TRUE(cc.connected);
    Client& c = cc.c();
    RecordingPlugin& plugin = test::InstallPlugin(c);
    std::vector<std::string> reasons;
    plugin.SetFailureHandler([&](const std::string& why) { reasons.push_back(why); });
    plugin.items = {{0, "一"}};
    plugin.failing = {"CheckSendBuff"};
    cc.AdvanceTicks(6);
    EXPECT_TRUE(plugin.Failed());
    EXPECT_EQ(reasons, std::vector<std::string>{"CheckSendBuff failed"});
    EXPECT_EQ(Entered(plugin, "GetSendBuff"), 0);
    EXPECT_EQ(plugin.items.size(), 1u);
}

// Items naming a view side: a whisper to side 1-3, the player card of side 0-3. The text is read
// as a number rounded half to even; a text that is no number reads as 0; other sides do nothing.
TEST(FakePlugin, SeatItemsStartAWhisperOrShowAPlayersCard) {
    struct Case {
        int32_t kind;
        const char* text;
        const char* whisperTo;  // the nickname the chat box then addresses, or ""
        const char* card;       // the nickname on the player card shown, or ""
    };
    const Case cases[] = {
        {3, "2.6", "卡萝", ""}, {3, "1", "鲍勃", ""},     {3, "0", "", ""},
        {3, "4", "", ""},       {3, "3.5", "", ""},       {3, "x", "", ""},
        {5, "2", "", "爱丽丝"}, {5, "0.4", "", "我自己"}, {5, "x", "", "我自己"},
        {5, "4", "", ""},       {5, "-1", "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.kind) + " " + k.text);
        TableClient t({.stage = test::Stage::Welcomed});
        ASSERT_TRUE(t.connected);
        test::seated::SeatTable(t);
        Client& c = t.c();
        RecordingPlugin& plugin = test::InstallPlugin(c);
        plugin.items = {{k.kind, k.text}};
        t.AdvanceTicks(2);
        EXPECT_TRUE(plugin.items.empty());
        EXPECT_EQ(t.m().Chat.Text(),
                  *k.whisperTo ? std::string("你对") + k.whisperTo + "说 ：" : "");
        c.Information.Load();
        EXPECT_EQ(c.Information.Visible(), *k.card != 0);
        if (*k.card) {
            EXPECT_EQ(c.Information.Inf[0].Caption(), k.card);
        }
        EXPECT_FALSE(t.Ended());
    }
}

// The plug-in's report of an opened chest (kind 1032), handed out after the hand's end, and its
// item used after the settlement (kind 3088) are held back until the next hand starts, and then
// leave with the own seat bit in byte 6.
TEST(FakePlugin, ItsPacketsAfterAHandsEndLeaveWhenTheNextHandStarts) {
    TableClient t({.stage = test::Stage::Welcomed});
    ASSERT_TRUE(t.connected);
    test::seated::SeatTable(t);
    Client& c = t.c();
    RecordingPlugin& plugin = test::InstallPlugin(c);
    ASSERT_EQ(c.table.custom[0].SeatBit, test::seated::kOwnSeat);
    auto propAction = [](int16_t kind) {
        Packet p = test::Cmd(CmdPropAction).Values({kind, 1, 0, 0});
        return std::vector<uint8_t>(p.begin(), p.end());
    };
    auto sentKinds = [&] {
        std::vector<int16_t> kinds;
        for (const auto& s : t.Sent(CmdPropAction))
            kinds.push_back(s.rec.value[0]);
        return kinds;
    };

    // The hand ends: the amounts, the plug-in's word that its results are ready, the four
    // settlement messages.
    test::SetHandRunning(c);
    test::SetHandPlaying(c);
    uint8_t bits[4];
    for (int side = 0; side < 4; ++side)
        bits[side] = c.table.custom[side].SeatBit;
    for (uint8_t bit : bits)
        t.Dispatch(test::Cmd(CmdHandEnd).Seat(bit).Values({0, 1, 0, 0}).Little64(kHandAmountAt, 0));
    plugin.items = {{2, "", propAction(1032)}};
    t.AdvanceTicks(2);
    t.Dispatch(test::Cmd(CmdPropScoreReady).Seat(bits[0]));
    for (uint8_t bit : bits)
        t.Dispatch(test::Cmd(CmdSettlement).Seat(bit).Values({1, 244, 0, 1}));
    plugin.scoreReady = 1;
    t.AdvanceTicks(2);
    ASSERT_TRUE(c.Score.Visible());
    ASSERT_EQ(c.hand.GameRunning, 0);
    plugin.items = {{2, "", propAction(3088)}};
    t.AdvanceTicks(6);
    EXPECT_TRUE(plugin.items.empty());
    EXPECT_TRUE(sentKinds().empty());

    t.Dispatch(test::Cmd(CmdHandStart).Seat(test::seated::kOwnSeat).Values({3, 4, 2, 5}));
    t.AdvanceTicks(6);
    EXPECT_EQ(sentKinds(), (std::vector<int16_t>{1032, 3088}));
    for (const auto& s : t.Sent(CmdPropAction))
        EXPECT_EQ(s.bytes[6], test::seated::kOwnSeat);
    // A report handed out during the hand leaves at once.
    plugin.items = {{2, "", propAction(1032)}};
    t.AdvanceTicks(6);
    EXPECT_EQ(sentKinds(), (std::vector<int16_t>{1032, 3088, 1032}));
}

}  // namespace
