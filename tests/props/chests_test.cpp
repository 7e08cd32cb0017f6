// The treasure chests staged from the plug-in's results, on the simulated clock: the own group
// picked by a click or by the countdown, other sides' drawn chests, the result counting up, the
// opened chests going home, and the settlement with the chest gold booked once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chat/talk_form.h"
#include "connection/roster_state.h"
#include "props/chests.h"
#include "props/plugin_lifecycle.h"
#include "props/prop_host.h"
#include "props/state.h"
#include "settlement/hero_form.h"
#include "settlement/score_form.h"
#include "support/recording_plugin.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "window/main_form.h"
#include "window/state.h"

namespace {

using test::RecordingPlugin;
using test::TableClient;

ChestLayout Layout() {
    ChestLayout l;
    for (int i = 0; i < 15; ++i)
        l.ChestPositions[i] = {300 + 70 * (i % 5), 250 + 90 * (i / 5)};
    l.ChestCentre = {512, 380};
    l.ChestSeatTargets[0] = {480, 600};
    l.ChestSeatTargets[1] = {850, 380};
    l.ChestSeatTargets[2] = {480, 120};
    l.ChestSeatTargets[3] = {120, 380};
    l.ChestLabelAnchor = {512, 200};
    l.ChestResultTiming = {100, 10};
    l.ChestClosedSize = {50, 40};
    l.ChestOpenedSize = {60, 50};
    l.ChestClosedPicture = plat::EncodeBmp(plat::Bitmap(50, 40, 0xFFC08020u));
    l.ChestOpenedPicture = plat::EncodeBmp(plat::Bitmap(60, 50, 0xFFE0C040u));
    return l;
}

class Chests : public ::testing::Test {
  protected:
    void SetUp() override { Start(); }
    // A fresh table with the plug-in started with chests, on a screen of the given size (below
    // 1024 x 768 the small layout).
    void Start(int screenWidth = 1280, int screenHeight = 1024) {
        tp = std::make_unique<TableClient>(test::TableOptions{.stage = test::Stage::Welcomed,
                                                              .screenWidth = screenWidth,
                                                              .screenHeight = screenHeight});
        ASSERT_TRUE(t().connected);
        plugin = &test::InstallPlugin(c());
        plugin->offersChests = true;
        plugin->chests = Layout();
        ASSERT_TRUE(test::StartInstalledPlugin(c()));
        ASSERT_EQ(PropsOf(c()).Prop_GameDllState, 2);
        c().app.Loop().SetRandomSource([this] { return NextRandom(); });
    }
    Client& c() { return t().c(); }
    MainForm& m() { return t().m(); }
    double NextRandom() {
        double v = randoms.empty() ? 0.0 : randoms.front();
        if (!randoms.empty()) randoms.erase(randoms.begin());
        return v;
    }
    // The hand's end handed to the plug-in, whose results are ready at the next tick.
    void ResultsReady(std::vector<double> gold, PrizeTexts prizes,
                      std::vector<std::string> texts = {"", "", "", ""}) {
        plugin->scoreGold = std::move(gold);
        plugin->scorePrizes = prizes;
        plugin->scoreTexts = std::move(texts);
        plugin->scoreReady = 1;
        ASSERT_TRUE(c().props->SettlementComplete());
        PropsOf(c()).PropScoreWait = -1;
        t().AdvanceTicks(1);
    }
    int Calls(const std::string& call) const {
        return static_cast<int>(std::count(plugin->calls.begin(), plugin->calls.end(), call));
    }
    std::vector<int> Shown() {
        std::vector<int> out;
        for (int i = 0; i < 15; ++i)
            if (m().ImgProp[i].Visible()) out.push_back(i);
        return out;
    }
    std::vector<std::string> History() {
        const plat::ListBox& h = c().Talk.Text1;
        std::vector<std::string> out;
        for (int i = 0; i < h.ListCount(); ++i)
            out.push_back(h.List(i));
        return out;
    }

    TableClient& t() { return *tp; }
    std::unique_ptr<TableClient> tp;
    RecordingPlugin* plugin = nullptr;
    std::vector<double> randoms;
};

PrizeTexts Prizes(std::vector<std::pair<int, std::pair<std::string, std::string>>> sides) {
    PrizeTexts p;
    for (const auto& [side, texts] : sides) {
        p[0][side] = texts.first;
        p[1][side] = texts.second;
    }
    return p;
}

// The own chest clicked with four seconds left opens at once; the countdown stops at the next
// full second without touching the result label; the gold counts up, the chest goes home, and
// the settlement books the gold once.
TEST_F(Chests, AnOwnChestClickedOpensAtOnceAndTheSettlementFollows) {
    const double coins = c().roster.PlayerInfo[0].Coins;
    ResultsReady({300, 0, 0, 0}, Prizes({{0, {"我：", "获得喇叭"}}}),
                 {"宝箱：300金币00000255", "", "", ""});
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(m().ImgProp[k].Enabled());
        EXPECT_EQ(m().ImgProp[k].Left(), 300 + 70 * k);
        EXPECT_EQ(m().ImgProp[k].Top(), 250);
        EXPECT_EQ(m().ImgProp[k].Width(), 50);
    }
    plat::Label& label = m().LbProp;
    EXPECT_EQ(label.Caption(), "请选择一个宝箱打开\r\n5");
    EXPECT_EQ(label.ForeColor(), 255u);
    EXPECT_EQ(label.Left(), 512 - 18 * 14 / 2);
    EXPECT_EQ(label.Width(), 18 * 14);
    EXPECT_EQ(label.Height(), 50);
    t().AdvanceSeconds(1.0);
    EXPECT_EQ(label.Caption(), "请选择一个宝箱打开\r\n4");

    m().ImgProp[3].FireClick();
    EXPECT_EQ(Calls("ShowGif 1 show"), 1);
    EXPECT_EQ(PropsOf(c()).ChestChoice[0], 3);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(label.Caption(), "");
    EXPECT_EQ(label.ForeColor(), 65535u);
    m().ImgProp[1].FireClick();  // a second click does nothing
    EXPECT_EQ(Calls("ShowGif 1 show"), 1);
    t().AdvanceSeconds(1.0);
    EXPECT_EQ(PropsOf(c()).ChestCountdownOn, 0);
    EXPECT_EQ(label.Caption().find("请选择"), std::string::npos);

    // Ten ticks of 100 ms count up, then the final result, the way home and the settlement.
    t().AdvanceSeconds(3.0);
    EXPECT_EQ(Calls("ShowGif 1 end"), 1);
    EXPECT_EQ(label.Caption(), "我：300金币\r\n获得喇叭");
    const std::vector<std::string> history = History();
    ASSERT_GE(history.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(history.end() - 2, history.end()),
              (std::vector<std::string>{" 我：300金币", " 获得喇叭"}));
    EXPECT_TRUE(m().ImgProp[3].Visible());
    EXPECT_EQ(m().ImgProp[3].Left(), 480);
    EXPECT_EQ(m().ImgProp[3].Top(), 600);
    EXPECT_EQ(m().ImgProp[3].Width(), 60);
    EXPECT_TRUE(c().Score.Visible());
    EXPECT_EQ(plugin->shownNext, std::vector<bool>{false});
    EXPECT_FALSE(label.Visible());
    EXPECT_EQ(c().roster.PlayerInfo[0].Coins, coins + 300);
    t().AdvanceSeconds(2.0);
    EXPECT_EQ(c().roster.PlayerInfo[0].Coins, coins + 300);
    EXPECT_EQ(plugin->shownNext, std::vector<bool>{false});
}

// The plug-in's two chest pictures are decoded once, not once for each chest: every chest shows
// the one closed picture, and the chest going home the opened one.
TEST_F(Chests, EveryChestSharesThePicturesDecodedOnce) {
    ResultsReady({300, 0, 0, 0}, Prizes({{0, {"我：", "获得喇叭"}}}));
    const plat::Picture closed = m().ImgProp[0].GetPicture();
    EXPECT_EQ(closed.WidthPx(), 50);
    for (int k = 1; k < 5; ++k)
        EXPECT_EQ(m().ImgProp[k].GetPicture(), closed) << k;
    m().ImgProp[2].FireClick();
    t().AdvanceSeconds(3.0);
    ASSERT_TRUE(m().ImgProp[2].Visible());
    EXPECT_EQ(m().ImgProp[2].GetPicture().WidthPx(), 60);
}

// Unpicked, the own chest opens at 0: the injected draw 0.625 rounds half to even to chest 2.
TEST_F(Chests, AnUnpickedOwnChestOpensAtZeroByTheDraw) {
    randoms = {0.625};
    ResultsReady({0, 0, 0, 0}, Prizes({{0, {"我：", "获得鲜花"}}}));
    // The countdown's first tick is the tick that starts the chests.
    t().AdvanceSeconds(4.6);
    EXPECT_EQ(m().LbProp.Caption(), "请选择一个宝箱打开\r\n1");
    EXPECT_EQ(Calls("ShowGif 1 show"), 0);
    t().AdvanceSeconds(0.5);
    EXPECT_EQ(PropsOf(c()).ChestChoice[0], 2);
    EXPECT_EQ(Calls("ShowGif 1 show"), 1);
}

// Other sides' chests: one side's, then several sides', each a group from group 0 on, disabled,
// with a drawn chest; after three seconds they open, and go home to their sides.
TEST_F(Chests, OtherSidesChestsAreDrawnAndOpenAfterThreeSeconds) {
    struct Case {
        PrizeTexts prizes;
        std::vector<double> randoms;
        std::vector<int> shown;
        std::vector<int16_t> choice;
        std::vector<std::pair<int, int>> homes;  // chest, side
    };
    const Case cases[] = {
        {Prizes({{2, {"阿梅：", ""}}}), {0.9}, {0, 1, 2, 3, 4}, {-1, -1, 4, -1}, {{4, 2}}},
        {Prizes({{1, {"老周：", "获得喇叭"}}, {3, {"小林：", ""}}}),
         {0.1, 0.5},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {-1, 0, -1, 7},
         {{0, 1}, {7, 3}}},
    };
    for (const Case& k : cases) {
        Start();
        randoms = k.randoms;
        ResultsReady({0, 100, 200, 0}, k.prizes);
        EXPECT_EQ(Shown(), k.shown);
        for (int i : k.shown)
            EXPECT_FALSE(m().ImgProp[i].Enabled());
        EXPECT_EQ(
            std::vector<int16_t>(PropsOf(c()).ChestChoice.begin(), PropsOf(c()).ChestChoice.end()),
            k.choice);
        EXPECT_EQ(m().LbProp.Caption(), "请等待其他玩家打开宝箱\r\n5");
        t().AdvanceSeconds(2.9);
        EXPECT_EQ(m().LbProp.Caption(), "请等待玩家打开宝箱\r\n3");
        t().AdvanceSeconds(0.2);
        EXPECT_EQ(Calls("ShowGif 1 show"), 1);
        EXPECT_TRUE(Shown().empty());
        t().AdvanceSeconds(4.0);
        for (const auto& [chest, side] : k.homes) {
            EXPECT_TRUE(m().ImgProp[chest].Visible()) << chest;
            EXPECT_EQ(m().ImgProp[chest].Left(), Layout().ChestSeatTargets[side][0]) << chest;
        }
        EXPECT_TRUE(c().Score.Visible());
    }
}

// Two sides with 1500 and 20 gold over ten ticks: nine frames count up by 150 and 2, padded to
// four characters, then the final lines; only the first gold line takes its unit into the chat.
TEST_F(Chests, TheGoldCountsUpInFramesPaddedToTheLargestGold) {
    PropsState& p = PropsOf(c());
    p.PropSeatGold = {1500, 0, 20, 0};
    p.PropPrizeTexts = Prizes({{0, {"甲：", ""}}, {2, {"乙：", ""}}});
    p.ChestResultTicks = 10;
    m().Sysmsg[0].Clear();
    m().Sysmsg[1].Clear();
    ShowChestResult(c(), -1);
    EXPECT_EQ(p.ChestGoldDigits, 4);
    EXPECT_EQ(m().LbProp.Height(), 4 * 30);  // two lines for each gold
    EXPECT_EQ(m().LbProp.Width(), (4 + 4 + 4) * 14);
    for (int tick = 1; tick <= 9; ++tick) {
        ShowChestResult(c(), tick);
        const int a = 150 * (tick - 1), b = 2 * (tick - 1);
        auto pad = [](int v) {
            std::string s = std::to_string(v);
            return std::string(4 - s.size(), ' ') + s;
        };
        EXPECT_EQ(m().LbProp.Caption(), "甲：" + pad(a) + "金币\r\n乙：" + pad(b) + "金币") << tick;
    }
    const size_t before = History().size();
    ShowChestResult(c(), 10);
    EXPECT_EQ(m().LbProp.Caption(), "甲：1500金币\r\n乙：  20金币");
    EXPECT_EQ(m().Sysmsg[0].List(0), "甲：1500金币\r\n乙：  20金币");
    const std::vector<std::string> history = History();
    EXPECT_EQ(std::vector<std::string>(history.begin() + static_cast<long>(before), history.end()),
              (std::vector<std::string>{" 甲：1500金币", " 乙：  20"}));
}

// Result timings of 0 or below read as 1: the result still ends and the settlement follows.
TEST_F(Chests, ResultTimingsOfZeroOrBelowReadAsOne) {
    for (int16_t timing : {0, -5}) {
        Start();
        ChestLayout l = Layout();
        l.ChestResultTiming = {timing, timing};
        PropsOf(c()).Chests = l;
        ResultsReady({50, 0, 0, 0}, Prizes({{0, {"我：", ""}}}));
        m().ImgProp[0].FireClick();
        EXPECT_EQ(PropsOf(c()).ChestResultTicks, 1) << timing;
        EXPECT_EQ(m().TimerProp.Interval(), 1) << timing;
        t().AdvanceSeconds(3.0);
        EXPECT_EQ(Calls("ShowGif 1 end"), 1) << timing;
        EXPECT_TRUE(c().Score.Visible()) << timing;
    }
}

// Chest sizes below 0 read as 0: the chests open at the opening point itself, and the result
// and the settlement follow.
TEST_F(Chests, ChestSizesBelowZeroReadAsZero) {
    ChestLayout l = Layout();
    l.ChestClosedSize = {-50, -40};
    l.ChestOpenedSize = {-60, 50};
    PropsOf(c()).Chests = l;
    ResultsReady({50, 0, 0, 0}, Prizes({{0, {"我：", ""}}}));
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(m().ImgProp[0].Width(), 0);
    std::pair<float, float> opened;
    c().app.Loop().ScheduleAt(
        c().app.Loop().Now() + 170,
        [this, &opened] {
            opened = {m().ImgProp[0].Left(), m().ImgProp[0].Top()};
        },
        this);
    m().ImgProp[0].FireClick();
    EXPECT_EQ(opened, (std::pair<float, float>{512, 380}));
    EXPECT_EQ(Calls("ShowGif 1 show"), 1);
    t().AdvanceSeconds(4.0);
    EXPECT_EQ(m().ImgProp[0].Width(), 0);
    EXPECT_EQ(m().ImgProp[0].Height(), 50);
    EXPECT_TRUE(c().Score.Visible());
    EXPECT_FALSE(t().Ended());
}

// At the small layout the plug-in is told layout 2 and its pixels are taken as they are: the
// chests' places, the prompt, the opening move in five steps 37 ms apart to the opening point,
// the way home.
TEST_F(Chests, AtTheSmallLayoutThePluginsPixelsAreTakenAsTheyAre) {
    Start(1024, 700);
    ASSERT_NE(c().win.ScreenScaleY, 1.0f);
    ASSERT_FALSE(plugin->calls.empty());
    EXPECT_EQ(plugin->calls[0].rfind("Initdll 2", 0), 0u) << plugin->calls[0];
    ResultsReady({80, 0, 0, 0}, Prizes({{0, {"我：", ""}}}));
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(m().ImgProp[k].Visible());
        EXPECT_EQ(m().ImgProp[k].Left(), 300 + 70 * k);
        EXPECT_EQ(m().ImgProp[k].Top(), 250);
        EXPECT_EQ(m().ImgProp[k].Height(), 40);
    }
    EXPECT_EQ(m().LbProp.Left(), 512 - 18 * 14 / 2);
    EXPECT_EQ(m().LbProp.Top(), 200);

    // Chest 1 from (370, 250) to the opening point less half its size, (487, 360): one sample
    // within each wait.
    std::vector<std::pair<float, float>> steps;
    for (int i = 0; i < 5; ++i) {
        c().app.Loop().ScheduleAt(
            c().app.Loop().Now() + 10 + 37 * i,
            [this, &steps] { steps.emplace_back(m().ImgProp[1].Left(), m().ImgProp[1].Top()); },
            this);
    }
    m().ImgProp[1].FireClick();
    ASSERT_EQ(steps.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(steps[i].first, 370 + 23.4 * (i + 1), 0.01) << i;
        EXPECT_NEAR(steps[i].second, 250 + 22 * (i + 1), 0.01) << i;
    }
    EXPECT_FALSE(m().ImgProp[1].Visible());
    EXPECT_EQ(Calls("ShowGif 1 show"), 1);
    t().AdvanceSeconds(4.0);
    EXPECT_EQ(m().ImgProp[1].Left(), 480);
    EXPECT_EQ(m().ImgProp[1].Top(), 600);
    EXPECT_TRUE(c().Score.Visible());
}

// An own group with a label and nothing to win: the countdown waits for the others and opens
// nothing of its own at 2; a click on the own chests then counts no more.
TEST_F(Chests, AClickCountsOnlyWhileTheCountdownRuns) {
    ResultsReady({0, 0, 0, 0}, Prizes({{0, {"我：", ""}}}));
    EXPECT_EQ(m().LbProp.Caption(), "请选择一个宝箱打开\r\n5");
    t().AdvanceSeconds(3.1);
    EXPECT_EQ(PropsOf(c()).ChestCountdownOn, 0);
    EXPECT_EQ(Calls("ShowGif 1 show"), 1);
    m().ImgProp[1].FireClick();
    EXPECT_EQ(PropsOf(c()).ChestPicked, 0);
    EXPECT_EQ(Calls("ShowGif 1 show"), 1);
    t().AdvanceSeconds(4.0);
    EXPECT_EQ(c().Hero.Num.ListCount(), 1);
}

// The plug-in unloaded while a chest moves: the move stops after its wait, nothing is left
// shown, and no settlement comes (the table is being left).
TEST_F(Chests, AnUnloadDuringAMoveStopsTheChests) {
    ResultsReady({10, 0, 0, 0}, Prizes({{0, {"我：", ""}}}));
    c().app.Loop().ScheduleAt(
        c().app.Loop().Now() + 60,
        [this] {
            int16_t flag = 0;
            ExitProp(c(), flag);
        },
        this);
    m().ImgProp[2].FireClick();
    EXPECT_EQ(Calls("ShowGif 1 show"), 0);
    EXPECT_FALSE(PropsOf(c()).ChestResultShowing);
    EXPECT_FALSE(m().TimerProp.Enabled());
    EXPECT_FALSE(m().ImgProp.Exists(2) && m().ImgProp[2].Visible());
    t().AdvanceSeconds(3.0);
    EXPECT_FALSE(c().Score.Visible());
}

// The plug-in going away while the settlement waits for it, with the table kept: the settlement
// is shown at once, and once; through a failed call while the results are awaited, a failed
// call while the chests open, and a refused player during the chests.
TEST_F(Chests, ThePluginGoingAwayShowsTheWaitingSettlementOnce) {
    for (const char* how : {"GetScoreInfo", "ShowGif", "SetUserinfo"}) {
        Start();
        const std::string member = how;
        if (member == "GetScoreInfo") plugin->failing = {"GetScoreInfo"};
        if (member == "ShowGif") plugin->failing = {"ShowGif"};
        ResultsReady({10, 0, 0, 0}, Prizes({{0, {"我：", ""}}}));
        if (member == "ShowGif") m().ImgProp[0].FireClick();
        if (member == "SetUserinfo") {
            plugin->acceptUsers = false;
            test::SetCoins(c(), 1, 100);
            c().props->SeatPlayer(1);
        }
        EXPECT_EQ(PropsOf(c()).Prop_GameDllState, -1) << how;
        t().AdvanceTicks(1);
        EXPECT_TRUE(c().Score.Visible()) << how;
        EXPECT_FALSE(m().LbProp.Visible()) << how;
        t().AdvanceSeconds(6.0);
        EXPECT_EQ(c().Hero.Num.ListCount(), 1) << how;
    }
}

}  // namespace
