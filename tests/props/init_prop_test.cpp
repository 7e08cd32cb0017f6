// Starting the props plug-in for a table: with its object already there (the fake), every step
// and the states it leaves at both layouts; from real libraries in the program folder, every
// reason it is unavailable (in the trace) and a start; a member failing later; a library that
// counts the largest number of items.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "chat/talk_form.h"
#include "platform/render/headless_presenter.h"
#include "platform/render/screenshots.h"
#include "props/plugin_lifecycle.h"
#include "props/prop_host.h"
#include "props/state.h"
#include "support/recording_plugin.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "window/main_form.h"

namespace {

namespace fs = std::filesystem;
using test::RecordingPlugin;
using test::TableClient;

TEST(InitProp, EachStepLeavesItsStateWithThePluginObjectThere) {
    struct Case {
        const char* name;
        bool loggedIn;
        float scale;
        bool startAnswer, offersChests;
        const char* failing;
        int16_t state, ready;
        bool kept;
        const char* initdll;  // the Initdll call, or none
    };
    const Case cases[] = {
        {"chests at full size", true, 1.0f, true, true, "", 2, -1, true, "Initdll 1 7"},
        {"props at the small size", true, 0.78125f, true, false, "", 1, -1, true, "Initdll 2 7"},
        {"Initdll false", true, 1.0f, false, true, "", 0, 0, false, "Initdll 1 7"},
        {"Initdll failing", true, 1.0f, true, true, "Initdll", -1, 0, false, nullptr},
        {"GetBaoInfo failing", true, 1.0f, true, true, "GetBaoInfo", -1, 0, false, "Initdll 1 7"},
        {"not logged in", false, 1.0f, true, true, "", -1, 0, true, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TableClient t({.stage = test::Stage::Welcomed});
        ASSERT_TRUE(t.connected);
        Client& c = t.c();
        test::SetScreenScaleY(c, k.scale);
        c.props->SetInitParam(7);
        RecordingPlugin& plugin = test::InstallPlugin(c, 0);
        plugin.startAnswer = k.startAnswer;
        plugin.offersChests = k.offersChests;
        if (*k.failing) plugin.failing = {k.failing};
        PropsOf(c).PropPluginReady = 0;
        test::SetLoggedIn(c, k.loggedIn);
        const std::vector<std::string> calls = plugin.calls;  // gone with a released object
        const bool started = InitProp(c);
        EXPECT_EQ(started, k.state > 0);
        EXPECT_EQ(PropsOf(c).Prop_GameDllState, k.state);
        EXPECT_EQ(PropsOf(c).PropPluginReady, k.ready);
        EXPECT_EQ(PropsOf(c).PropPlugin != nullptr, k.kept);
        EXPECT_TRUE(t.m().Bank.Visible());
        EXPECT_TRUE(t.m().KeyPreview());
        if (k.kept && k.initdll) {
            ASSERT_FALSE(plugin.calls.empty());
            EXPECT_EQ(plugin.calls[0].rfind(k.initdll, 0), 0u) << plugin.calls[0];
            EXPECT_NE(plugin.calls[0].find(" newwqp"), std::string::npos);
        }
        if (k.kept && !k.initdll) {
            EXPECT_TRUE(plugin.calls.empty());
        }
        if (k.state > 0) {
            EXPECT_EQ(t.m().ImgProp.UBound(), 14);
            for (int i = 0; i <= 14; ++i) {
                EXPECT_FALSE(t.m().ImgProp[i].Visible()) << i;
                EXPECT_FALSE(t.m().ImgProp[i].Enabled()) << i;
            }
        }
    }
}

// After ExitProp the next player information starts the same object again; a second one while
// it runs does not.
TEST(InitProp, TheObjectIsKeptByExitPropAndStartedAgain) {
    TableClient t({.stage = test::Stage::Welcomed});
    ASSERT_TRUE(t.connected);
    Client& c = t.c();
    RecordingPlugin& plugin = test::InstallPlugin(c, 0);
    plugin.offersChests = true;
    c.props->SetSwitch(1);
    test::SetLoggedIn(c);
    c.props->PlayerInfo(true);
    c.props->PlayerInfo(true);
    EXPECT_EQ(PropsOf(c).Prop_GameDllState, 2);
    t.m().LbProp.SetCaption("x");
    t.m().LbProp.SetVisible(true);
    t.m().TimerProp.SetEnabled(true);
    c.props->Exit();
    EXPECT_EQ(PropsOf(c).Prop_GameDllState, 0);
    EXPECT_EQ(PropsOf(c).PropPluginReady, 0);
    EXPECT_EQ(PropsOf(c).PropPlugin.get(), &plugin);
    EXPECT_EQ(t.m().ImgProp.UBound(), 0);
    EXPECT_FALSE(t.m().LbProp.Visible());
    EXPECT_EQ(t.m().LbProp.Caption(), "");
    EXPECT_FALSE(t.m().TimerProp.Enabled());
    c.props->PlayerInfo(true);
    EXPECT_EQ(PropsOf(c).Prop_GameDllState, 2);
    int starts = 0;
    for (const std::string& call : plugin.calls)
        starts += call.rfind("Initdll", 0) == 0 ? 1 : 0;
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(std::count(plugin.calls.begin(), plugin.calls.end(), "InitExit 0"), 1);
}

// The library under the program folder as the client loads it: a test library copied there.
fs::path Install(TableClient& t, const fs::path& library) {
    const fs::path tools = t.tc->home->Path() / "plugin" / "tools";
    fs::create_directories(tools);
    const fs::path to = tools / library.filename();
    fs::copy_file(library, to, fs::copy_options::overwrite_existing);
    return to;
}

fs::path TestLibrary(const std::string& name) {
    return fs::path(TC_BINARY_DIR) / "test-plugins" / name / "plugin" / "tools" / "Trovel.so";
}

TEST(InitProp, FromTheLibraryOfTheProgramFolder) {
    struct Case {
        const char* name;
        std::string library;  // "" none, "text" a file that is no library, "cut" the practice
                              // plug-in's first 20,000 bytes
        int16_t initParam;
        int16_t state;
        const char* trace;
    };
    const Case cases[] = {
        {"no file", "", 0, -1, "no library"},
        {"not a library", "text", 0, -1, "not available"},
        {"cut short", "cut", 0, -1, "Trovel.so: the file ends at byte 20000"},
        {"no entry", TestLibrary("c-plugin-no-entry").string(), 0, -1, "exports no TrovelEntry"},
        {"another version", TestLibrary("c-plugin-other-version").string(), 0, -1, "of version"},
        {"Initdll false", TestLibrary("c-plugin").string(), 1, 0, nullptr},
        {"Initdll failing", TestLibrary("c-plugin").string(), 2, -1, "Initdll failed"},
        {"the C plug-in", TestLibrary("c-plugin").string(), 0, 2, nullptr},
        {"a chest picture over its bound", TestLibrary("c-plugin").string(), 9, 2,
         "opened chest picture of 4194305 bytes is larger than the 4194304"},
        {"the practice plug-in", (fs::path(TC_BINARY_DIR) / "plugin/tools/Trovel.so").string(), 0,
         2, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TableClient t({.stage = test::Stage::Welcomed});
        ASSERT_TRUE(t.connected);
        Client& c = t.c();
        if (k.library == "text") {
            fs::create_directories(t.tc->home->Path() / "plugin" / "tools");
            std::ofstream(t.tc->home->Path() / "plugin" / "tools" / "Trovel.so") << "text";
        } else if (k.library == "cut") {
            fs::resize_file(Install(t, fs::path(TC_BINARY_DIR) / "plugin/tools/Trovel.so"), 20000);
        } else if (!k.library.empty()) {
            Install(t, k.library);
        }
        c.props->SetSwitch(1);
        c.props->SetInitParam(k.initParam);
        test::SetLoggedIn(c);
        c.props->PlayerInfo(true);
        EXPECT_EQ(PropsOf(c).Prop_GameDllState, k.state);
        EXPECT_EQ(PropsOf(c).PropPlugin != nullptr, k.state > 0);
        if (k.trace) {
            EXPECT_TRUE(t.tc->TraceHas(k.trace));
        }
        // Unavailable for the run: the next player information does not try again.
        if (k.state == -1) {
            c.props->PlayerInfo(true);
            EXPECT_EQ(PropsOf(c).Prop_GameDllState, -1);
            EXPECT_EQ(PropsOf(c).PropPlugin, nullptr);
        }
        c.props->ShutDown();
        EXPECT_FALSE(t.tc->Ended());
    }
}

// A member failing after the start: the plug-in is unavailable for the run, its code is not
// entered again, and the next player information does not start it.
TEST(InitProp, AMemberFailingLaterMakesThePluginUnavailableForTheRun) {
    TableClient t({.stage = test::Stage::Welcomed});
    ASSERT_TRUE(t.connected);
    Client& c = t.c();
    Install(t, TestLibrary("c-plugin"));
    c.props->SetSwitch(1);
    c.props->SetInitParam(3);  // CheckSendBuff fails
    test::SetLoggedIn(c);
    c.props->PlayerInfo(true);
    ASSERT_GT(PropsOf(c).Prop_GameDllState, 0);
    ASSERT_EQ(t.m().ImgProp.UBound(), 14);
    t.m().LbProp.SetCaption("x");
    t.m().LbProp.SetVisible(true);
    t.AdvanceTicks(3);
    EXPECT_EQ(PropsOf(c).Prop_GameDllState, -1);
    EXPECT_EQ(PropsOf(c).PropPluginReady, 0);
    // The display cleared as an unload clears it.
    EXPECT_EQ(t.m().ImgProp.UBound(), 0);
    EXPECT_FALSE(t.m().LbProp.Visible());
    EXPECT_EQ(t.m().LbProp.Caption(), "");
    EXPECT_FALSE(t.m().TimerProp.Enabled());
    ASSERT_NE(PropsOf(c).PropPlugin, nullptr);
    EXPECT_TRUE(PropsOf(c).PropPlugin->Failed());
    EXPECT_TRUE(t.tc->TraceHas("CheckSendBuff failed"));
    c.props->PlayerInfo(true);
    EXPECT_EQ(PropsOf(c).Prop_GameDllState, -1);
    c.props->Exit();
    EXPECT_EQ(PropsOf(c).Prop_GameDllState, -1);
    EXPECT_FALSE(t.tc->Ended());
}

// A library that counts the largest number of items (2,147,483,647) holds no tick: the relay
// takes at most eight items a tick and stops at an empty one, and the table answers a screenshot
// request within a second. Items that keep coming leave the chat history at its latest 500
// lines. (The library gives up after 1000 calls without a count: a relay that loops on the count
// loses the plug-in here instead of hanging the test.)
TEST(InitProp, ALibraryCountingTheLargestNumberOfItemsHoldsNoTick) {
    struct Case {
        const char* name;
        int16_t initParam;
        int linesATick;
    };
    const Case cases[] = {
        {"no items behind the count", 5, 0},
        {"a system line at every call", 6, 8},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TableClient t({.stage = test::Stage::Welcomed});
        ASSERT_TRUE(t.connected);
        Client& c = t.c();
        Install(t, TestLibrary("c-plugin"));
        c.props->SetSwitch(1);
        c.props->SetInitParam(k.initParam);
        c.net.LoggedIn = -1;
        c.props->PlayerInfo(true);
        ASSERT_EQ(PropsOf(c).Prop_GameDllState, 2);
        plat::render::HeadlessPresenter presenter(*t.tc->app);
        presenter.Install();

        const plat::ListBox& history = c.Talk.Text1;
        t.AdvanceTicks(2);
        const int before = history.ListCount();
        t.AdvanceTicks(1);
        EXPECT_EQ(history.ListCount() - before, k.linesATick);

        // A second at the table as the loop spends it: the ticks, and the presenter's pump
        // whenever they let the loop have its turn.
        const fs::path shot = t.Home() / "table.png";
        std::ofstream(t.Home() / plat::render::kScreenshotRequestFile) << shot.string() << "\n";
        for (int tick = 0; tick < 20 && !fs::exists(shot); ++tick) {
            t.AdvanceTicks(1);
            t.world.Loop().DoEvents();
        }
        EXPECT_TRUE(fs::exists(shot));
        EXPECT_TRUE(t.tc->TraceHas("screenshot " + shot.string()));

        t.AdvanceSeconds(4);
        EXPECT_EQ(history.ListCount(), k.linesATick == 0 ? 0 : 500);
        EXPECT_FALSE(PropsOf(c).PropPlugin->Failed()) << PropsOf(c).PropPlugin->FailureReason();
        EXPECT_EQ(PropsOf(c).Prop_GameDllState, 2);
        EXPECT_FALSE(t.Ended());
    }
}

}  // namespace
