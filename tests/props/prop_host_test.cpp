// The props host as the rest of the client calls it: every moment it is told of reaches a
// running plug-in, and none reaches a plug-in that is not available or was unloaded; the deal
// clears the prop display before the own hand's first tiles, once the plug-in runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "props/prop_host.h"
#include "props/state.h"
#include "support/recording_plugin.h"
#include "support/seating.h"
#include "support/staging.h"
#include "support/table_client.h"

namespace {

using test::Cmd;
using test::RecordingPlugin;
using test::TableClient;

struct Hook {
    const char* name;
    std::function<void(Client&)> call;
    const char* member;  // the plug-in's member it reaches while the plug-in runs
};

const std::vector<Hook>& Hooks() {
    static const std::vector<Hook> hooks = {
        {"Connected", [](Client& c) { c.props->Connected(false); }, "rec_state"},
        {"Receive",
         [](Client& c) {
             Packet p{};
             c.props->Receive(p);
         },
         "Rec_MSG"},
        {"ScoreReady",
         [](Client& c) {
             Packet p{};
             c.props->ScoreReady(p);
         },
         "Rec_MSG"},
        {"SeatPlayer", [](Client& c) { c.props->SeatPlayer(0); }, "SetUserinfo"},
        {"SeatVideo", [](Client& c) { c.props->SeatVideo(2, true); }, "rec_state"},
        {"SeatsAssigned", [](Client& c) { c.props->SeatsAssigned(); }, "ClearUser"},
        {"PlayerGone", [](Client& c) { c.props->PlayerGone(3); }, "ClearUser"},
        {"PlayerLeft",
         [](Client& c) {
             PropsOf(c).PropReinitPending = -1;
             c.props->PlayerLeft(true);
         },
         "Ainit"},
        {"HandStarted", [](Client& c) { c.props->HandStarted(); }, "Ainit"},
        {"SettlementComplete", [](Client& c) { c.props->SettlementComplete(); }, "InitShowEnd"},
        {"KeyDown",
         [](Client& c) {
             int16_t key = 113;
             c.props->KeyDown(key);
         },
         "SetKeyDown"},
        {"BankCovered", [](Client& c) { c.props->BankCovered(); }, "setbankstate"},
        {"ShowPlayerPopup", [](Client& c) { c.props->ShowPlayerPopup(1); }, "ShowWqVideo"},
        {"ClosePlayerPopup", [](Client& c) { c.props->ClosePlayerPopup(1); }, "ShowWqVideo"},
        {"ActionSoundSwitched",
         [](Client& c) {
             int16_t on = -1;
             c.props->ActionSoundSwitched(on);
         },
         "rec_state"},
        {"WindowRestored", [](Client& c) { c.props->WindowRestored(); }, "FixBuffPos"},
        {"BeforeLeaving", [](Client& c) { c.props->BeforeLeaving(); }, "UpdataMyProp"},
        {"Tick", [](Client& c) { c.props->Tick(); }, "CheckSendBuff"},
    };
    return hooks;
}

// Each hook in turn, each with a fresh plug-in in the given state; a running plug-in sees its
// member entered, any other none at all: the hook does what a table without props does.
TEST(PropHost, EveryHookReachesARunningPluginAndNoneAnotherOne) {
    // 1 running; -1 not available (a table without props, a refused player); 0 unloaded with its
    // object kept for the next start.
    for (int16_t state : {1, -1, 0}) {
        TableClient t;
        ASSERT_TRUE(t.connected);
        Client& c = t.c();
        test::SetCoins(c, 0, 100);
        for (const Hook& hook : Hooks()) {
            RecordingPlugin& plugin = test::InstallPlugin(c, state);
            hook.call(c);
            const std::vector<std::string>& entered = plugin.entered;
            if (state > 0) {
                EXPECT_NE(std::find(entered.begin(), entered.end(), hook.member), entered.end())
                    << hook.name;
            } else {
                EXPECT_TRUE(entered.empty()) << hook.name << " " << state;
            }
        }
    }
}

TEST(PropHost, NoPluginMeansNoPopUpAndASettlementShownAtOnce) {
    TableClient t;
    ASSERT_TRUE(t.connected);
    EXPECT_EQ(t.c().props->ShowPlayerPopup(0), std::nullopt);
    EXPECT_FALSE(t.c().props->SettlementComplete());
    EXPECT_FALSE(t.c().props->SeatPlayer(0));
}

// The prop display is cleared at a deal while the own hand holds no tile, with the plug-in
// running; a later deal of the same hand clears nothing.
TEST(PropHost, TheFirstDealOfTheOwnHandClearsThePropDisplay) {
    for (int16_t state : {2, -1}) {
        TableClient t({.stage = test::Stage::Welcomed});
        ASSERT_TRUE(t.connected);
        test::seated::SeatTable(t);
        RecordingPlugin& plugin = test::InstallPlugin(t.c(), state);
        MainForm& m = t.m();
        m.LbProp.SetCaption("宝箱");
        m.LbProp.SetVisible(true);
        m.ImgProp[0].SetVisible(true);
        PropsOf(t.c()).PropSeatGold = {1, 2, 3, 4};
        for (int deal = 0; deal < 2; ++deal) {
            t.Dispatch(
                Cmd(CmdDealTiles).Seat(test::seated::kOwnSeat).Values({0x11, 0x12, 0x13, 0x14}));
        }
        EXPECT_EQ(plugin.shownNext, state > 0 ? std::vector<bool>{true} : std::vector<bool>{})
            << state;
        EXPECT_EQ(m.LbProp.Visible(), state < 0) << state;
        EXPECT_EQ(m.ImgProp[0].Visible(), state < 0) << state;
        EXPECT_EQ(PropsOf(t.c()).PropSeatGold.empty(), state > 0) << state;
    }
}

}  // namespace
