// The scripted fake plug-in at work in the client's relay: code run inside a member, and a
// member that fails.
#include <gtest/gtest.h>

#include <algorithm>

#include "props/plugin_lifecycle.h"
#include "props/prop_host.h"
#include "props/state.h"
#include "support/recording_plugin.h"
#include "support/table_client.h"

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

}  // namespace
