// The real client with the practice plug-in at a practice table with props, on the simulated
// clock: after the first hand the own chest shows and opens by the countdown, the settlement
// books the chest's gold, the plug-in's report of the chest reaches the server after the next
// hand starts, and the plug-in's log holds its calls in order; a library cut short is no
// plug-in, and the table plays on without props.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chat/state.h"
#include "commands/info_popup.h"
#include "connection/roster_state.h"
#include "platform/render/headless_presenter.h"
#include "platform/render/png.h"
#include "props/state.h"
#include "server_fixture.h"
#include "settlement/score_form.h"
#include "support/screenshots.h"
#include "table/hand_state.h"
#include "table/state.h"
#include "window/main_form.h"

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

// The fast practice table with props and a chest for each of the seats in every hand.
practice::ServerOptions PropsTable(std::vector<int> chestSeats) {
    practice::ServerOptions options = Fast(3);
    options.props = true;
    options.chestSeats = std::move(chestSeats);
    return options;
}

// The player's command line with the props switch on.
std::string PropsCommandLine(ServerWorld& w) {
    std::string line = test::CommandLine(w.server->Port(), "alice");
    line.replace(line.size() - 4, 4, "1$0$");
    return line;
}

// The practice plug-in as the build makes it.
fs::path PracticePlugin() {
    return fs::path(TC_BINARY_DIR) / "plugin" / "tools" / "Trovel.so";
}

// The file a client loads its plug-in from, in its program folder, whose folders are made.
fs::path PluginFile(const test::TestClient& client) {
    const fs::path file = client.home->Path() / "plugin" / "tools" / "Trovel.so";
    fs::create_directories(file.parent_path());
    return file;
}

// Whether `wanted` appears in `lines` in its order (other lines between).
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
    size_t next = 0;
    for (const std::string& l : lines)
        if (next < wanted.size() && l == wanted[next]) ++next;
    return next == wanted.size();
}

TEST(PracticePropsWithTheClient, TheOwnChestOpensAndItsGoldIsBookedAndReported) {
    ServerWorld w(PropsTable({0}));
    ASSERT_TRUE(w.listening);
    test::FakeLobby lobby(w.world.Registry(), "Lobby");
    test::TestClient& client = w.world.Start({PropsCommandLine(w)});
    const fs::path home = client.home->Path();
    fs::create_symlink(PracticePlugin(), PluginFile(client));

    ASSERT_TRUE(w.RunUntil([&] { return PropsOf(*client).Prop_GameDllState == 2; }));
    ASSERT_TRUE(w.RunUntil([&] { return client->main.ImgProp[0].Visible(); }));
    EXPECT_NE(client->main.LbProp.Caption().find("请选择一个宝箱打开"), std::string::npos);
    {
        plat::render::HeadlessPresenter presenter(*client.app);
        plat::Bitmap frame;
        presenter.GetCompositor().ComposeForm(client->main, frame);
        EXPECT_TRUE(plat::render::WritePng(frame, test::ScreenshotFile("props-chests.png")));
    }
    const double coins = client->roster.PlayerInfo[0].Coins;
    ASSERT_TRUE(w.RunUntil([&] { return client->Score.Visible(); }, 20000));
    // The settlement's list of the own seat shows the chest's result line.
    bool chestLine = false;
    const plat::ListBox& own = client->Score.State[0];
    for (int i = 0; i < own.ListCount(); ++i)
        chestLine = chestLine || own.List(i).rfind("宝箱：", 0) == 0;
    EXPECT_TRUE(chestLine);
    EXPECT_NE(client->roster.PlayerInfo[0].Coins, coins);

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

// The plug-in's library cut short, as an interrupted copy leaves it, is no plug-in: the trace
// says why, and the table plays its hand to the settlement without props.
TEST(PracticePropsWithTheClient, ALibraryCutShortLeavesTheTableWithoutProps) {
    ServerWorld w(PropsTable({0}));
    ASSERT_TRUE(w.listening);
    test::FakeLobby lobby(w.world.Registry(), "Lobby");
    test::TestClient& client = w.world.Start({PropsCommandLine(w)});
    const fs::path library = PluginFile(client);
    fs::copy_file(PracticePlugin(), library);
    fs::resize_file(library, 20000);

    ASSERT_TRUE(w.RunUntil([&] { return PropsOf(*client).Prop_GameDllState == -1; }));
    EXPECT_TRUE(client.TraceHas("the props plug-in is not available: " + library.string() +
                                ": the file ends at byte 20000"));
    ASSERT_TRUE(w.RunUntil([&] { return client->Score.Visible(); }));
    EXPECT_FALSE(client->main.ImgProp[0].Visible());
    EXPECT_EQ(PropsOf(*client).PropPlugin, nullptr);
    EXPECT_FALSE(client.Ended());
}

// Whether the four heads are seen on the table window: each shown, and drawn where it stands.
void ExpectHeadsSeen(test::TestClient& client, const std::string& when) {
    plat::render::HeadlessPresenter presenter(*client.app);
    for (int side = 0; side < 4; ++side) {
        plat::Image& head = client->main.Tou[side];
        EXPECT_TRUE(head.Visible()) << when << ", side " << side;
        EXPECT_TRUE(test::DrawsOnlyInside(presenter.GetCompositor(), client->main, head))
            << when << ", side " << side;
    }
}

// At the practice table with video off, the plug-in's players' heads stand in a hand and between
// hands. Another seat's chest brings neither a whisper prefix nor a card: the plug-in gives
// them on its keys, F3 a whisper to the player on the left that goes to that bot, F6 the cards
// one after another; a card shown by a key goes at the end of the next hand.
TEST(PracticePropsWithTheClient, TheHeadsStandAndThePluginWhispersOnlyOnItsKeys) {
    practice::ServerOptions options = PropsTable({2});
    options.botChat = practice::BotChatMode::Never;
    ServerWorld w(options);
    ASSERT_TRUE(w.listening);
    test::FakeLobby lobby(w.world.Registry(), "Lobby");
    test::TestClient& client = w.world.Start({.commandLine = PropsCommandLine(w), .load = false});
    const fs::path home = client.home->Path();
    fs::create_symlink(PracticePlugin(), PluginFile(client));
    std::ofstream(home / "vidiosetting.ini") << "[vidiosetting]\r\nvidiovalue=0\r\n";
    client->main.Load();
    MainForm& m = client->main;

    ASSERT_TRUE(w.RunUntil([&] { return PropsOf(*client).Prop_GameDllState == 2; }));
    ASSERT_TRUE(w.RunUntil([&] { return client->hand.juNum == 1; }));
    ASSERT_TRUE(w.RunUntil([&] { return client->table.custom[0].ConcealedCount > 0; }));
    ExpectHeadsSeen(client, "in the hand");
    EXPECT_FALSE(m.vcap1.Visible());

    // The other seat's chest opens and its result ends; the settlement follows.
    ASSERT_TRUE(w.RunUntil([&] { return client->Score.Visible(); }));
    w.Run(3000);
    EXPECT_EQ(m.Chat.Text(), "");
    EXPECT_EQ(client->chat.WhisperPrefix, "");
    client->Information.Load();
    EXPECT_FALSE(client->Information.Visible());
    ExpectHeadsSeen(client, "between hands");
    {
        plat::render::HeadlessPresenter presenter(*client.app);
        plat::Bitmap frame;
        presenter.GetCompositor().ComposeForm(m, frame);
        EXPECT_TRUE(plat::render::WritePng(frame, test::ScreenshotFile("props-heads.png")));
    }

    // F3 on the table: a whisper to the left player, which the bot of that seat receives.
    const std::string left = client->roster.PlayerInfo[1].NickName;
    m.Pic1.SetFocus();
    m.DispatchKeyDown(114, 0);
    w.Run(200);
    EXPECT_EQ(m.Chat.Text(), "你对" + left + "说 ：");
    m.Chat.TypeText("你好\r");
    ASSERT_TRUE(w.RunUntil(w.LoggedFn("对" + left + "说 ：你好"), 5000));
    // F5 in the chat box: a whisper to the right player.
    m.Chat.SetFocus();
    m.DispatchKeyDown(116, 0);
    w.Run(200);
    EXPECT_EQ(m.Chat.Text(), "你对" + client->roster.PlayerInfo[3].NickName + "说 ：");
    // F6 three times: the left, the across and the right player's card in turn, each in place
    // of the one before.
    m.Pic1.SetFocus();
    for (int side = 1; side <= 3; ++side) {
        m.DispatchKeyDown(117, 0);
        w.Run(200);
        EXPECT_TRUE(client->Information.Visible()) << side;
        EXPECT_EQ(client->Information.Inf[0].Caption(), client->roster.PlayerInfo[side].NickName)
            << side;
    }
    EXPECT_EQ(client->roster.PlayerInfo[1].NickName, left);
    // The card stays into the next hand and goes when that hand ends.
    ASSERT_TRUE(w.RunUntil([&] { return client->hand.juNum == 2; }));
    ASSERT_TRUE(w.RunUntil([&] { return client->table.custom[0].ConcealedCount > 0; }));
    EXPECT_TRUE(client->Information.Visible());
    ASSERT_TRUE(w.RunUntil([&] { return client->hand.HandPlaying == 0; }));
    EXPECT_FALSE(client->Information.Visible());
    EXPECT_FALSE(client.Ended());
}

}  // namespace
}  // namespace practice_test
