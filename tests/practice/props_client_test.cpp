// The real client with the practice plug-in at a practice table with props, on the simulated
// clock: after the first hand the own chest shows and opens by the countdown, the settlement
// books the chest's gold, the plug-in's report of the chest reaches the server after the next
// hand starts, and the plug-in's log holds its calls in order.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/headless_presenter.h"
#include "platform/render/png.h"
#include "props/state.h"
#include "server_fixture.h"
#include "support/screenshots.h"

namespace practice_test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> PluginLog(const fs::path& home) {
    std::ifstream in(home / "practice-plugin.log");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line.substr(0, line.find(' ', line.find(' ') + 1)));
    return out;
}

// The log without the calls of every player information and every tick.
std::vector<std::string> Notable(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind("rec_state", 0) != 0 && l.rfind("SetUserinfo", 0) != 0 &&
            l.rfind("ClearUser", 0) != 0 && l.rfind("CheckSendBuff", 0) != 0)
            out.push_back(l);
    return out;
}

// Whether `wanted` appears in `lines` in its order (other lines between).
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
    size_t next = 0;
    for (const std::string& l : lines)
        if (next < wanted.size() && l == wanted[next]) ++next;
    return next == wanted.size();
}

TEST(PracticePropsWithTheClient, TheOwnChestOpensAndItsGoldIsBookedAndReported) {
    practice::ServerOptions options = Fast(3);
    options.props = true;
    options.chestSeats = {0};
    ServerWorld w(options);
    ASSERT_TRUE(w.listening);
    test::FakeLobby lobby(w.world.Registry(), "Lobby");
    std::string line = test::CommandLine(w.server->Port(), "alice");
    line.replace(line.size() - 4, 4, "1$0$");  // the props switch on
    test::TestClient& client = w.world.Start({line});
    const fs::path home = client.home->Path();
    fs::create_directories(home / "plugin" / "tools");
    fs::create_symlink(fs::path(TC_BINARY_DIR) / "plugin" / "tools" / "Trovel.so",
                       home / "plugin" / "tools" / "Trovel.so");

    ASSERT_TRUE(w.RunUntil([&] { return PropsOf(*client).Prop_GameDllState == 2; }));
    ASSERT_TRUE(w.RunUntil([&] { return client->main.ImgProp[0].Visible(); }));
    EXPECT_NE(client->main.LbProp.Caption().find("请选择一个宝箱打开"), std::string::npos);
    {
        plat::render::HeadlessPresenter presenter(*client.app);
        plat::Bitmap frame;
        presenter.GetCompositor().ComposeForm(client->main, frame);
        EXPECT_TRUE(plat::render::WritePng(frame, test::ScreenshotFile("props-chests.png")));
    }
    const double coins = client->dispatch.PlayerInfo[0].Coins;
    ASSERT_TRUE(w.RunUntil([&] { return client->Score.Visible(); }, 20000));
    // The settlement's list of the own seat shows the chest's result line.
    bool chestLine = false;
    const plat::ListBox& own = client->Score.State[0];
    for (int i = 0; i < own.ListCount(); ++i)
        chestLine = chestLine || own.List(i).rfind("宝箱：", 0) == 0;
    EXPECT_TRUE(chestLine);
    EXPECT_NE(client->dispatch.PlayerInfo[0].Coins, coins);

    // The report of the opened chest and the item used between hands wait for the next hand.
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("props 1032: the chest of"), 120000));
    EXPECT_TRUE(w.Logged("hand 2 starts"));
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("props 3088"), 10000));
    EXPECT_TRUE(InOrder(
        PluginLog(home),
        {"Initdll 1", "GetBaoInfo 1", "Rec_MSG 44", "Rec_MSG 46", "InitShowEnd", "GetScoreInfo 1",
         "ShowGif 1", "GetSendBuff 2", "ShowGif 1", "InitShowNext 0", "GetSendBuff 2"}))
        << testing::PrintToString(Notable(PluginLog(home)));
    for (const char* standIn : {"InitProp", "ExitProp", "ClearPropDisplay", "AddSystemMessage",
                                "ShowPropText", "OpenChest", "StartChestRound"})
        EXPECT_FALSE(client.TraceHas(std::string("stand-in ") + standIn)) << standIn;
    EXPECT_FALSE(client.Ended());
}

}  // namespace
}  // namespace practice_test
