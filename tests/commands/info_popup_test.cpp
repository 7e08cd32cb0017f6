// The player's card on pointing at a seat or its video, the props plug-in's pop-up over a seat,
// the doubling tooltips, and the bare table putting back everything the pointer lit or opened.
#include <gtest/gtest.h>

#include <algorithm>

#include "commands/info_popup.h"
#include "commands/state.h"
#include "props/state.h"
#include "support/recording_plugin.h"
#include "support/seating.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "table/state.h"
#include "video/state.h"
#include "window/main_form.h"
#include "window/pictures.h"
#include "window/state.h"

namespace {

using test::Player;
using test::PlayerInfo;
using test::TableClient;
using test::TableTest;

const Player kBob{.account = "bob", .nickName = "鲍勃", .figure = "m2", .sex = 2, .coins = 100};
const Player kAlice{
    .account = "alice", .nickName = "爱丽丝", .figure = "w1", .sex = 0, .coins = 100};

class Card : public TableTest {
  protected:
    // Players on sides 1-3, seated before the roster; the own side stays empty.
    void SeatOthers() {
        Dispatch(PlayerInfo(0, kBob));
        Dispatch(PlayerInfo(0, kAlice));
        Dispatch(PlayerInfo(0, kAlice));
    }
    void OverTable() { m().Pic1.FireMouseMove(0, 0, 500, 400); }
    InformationForm& card() { return c().Information; }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int i = 0; i < 9; ++i)
            rows.push_back(card().Inf[i].Caption());
        return rows;
    }
};

TEST_F(Card, ShowsThePlayersInformation) {
    SeatOthers();
    m().Nid[1].FireMouseMove(0, 0, 3, 3);
    ASSERT_TRUE(card().Visible());
    // Sex 2 counts as male.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"鲍勃", "男", "北京", "1200", "100", "40", "2",
                                                "18", "20"}));
    EXPECT_EQ(card().Label3.Caption(), "所 在 地");
    EXPECT_EQ(card().Label4.Caption(), "积    分");
    OverTable();
    EXPECT_FALSE(card().Visible());
    m().Cash[2].FireMouseMove(0, 0, 3, 3);
    EXPECT_EQ(card().Inf[1].Caption(), "女");
}

TEST_F(Card, NothingForAnEmptySeatAndNoOtherCardWhileOneShows) {
    SeatOthers();
    m().Tou[0].FireMouseMove(0, 0, 3, 3);
    EXPECT_FALSE(card().Visible());
    m().Tou[1].FireMouseMove(0, 0, 3, 3);
    float left = card().Left();
    m().Level[3].FireMouseMove(0, 0, 3, 3);
    EXPECT_EQ(card().Inf[0].Caption(), "鲍勃");
    EXPECT_FLOAT_EQ(card().Left(), left);
}

TEST_F(Card, StandsOverTheSeatItDescribes) {
    SeatOthers();
    Dispatch(PlayerInfo(15, kAlice));
    m().Move(0, 0, 15600, 11940);
    m().Pic1.Move(120, 300, 15360, 11520);
    struct Case {
        bool video;
        int side;
        float left, top;
    };
    const Case cases[] = {{false, 2, 5240, 1567.2f},  {true, 2, 5320, 1971.6f},
                          {false, 0, 120, 5138.4f},   {false, 1, 120, 1567.2f},
                          {false, 3, 10360, 1567.2f}, {true, 3, 10520, 1971.6f},
                          {true, 1, 120, 1971.6f}};
    for (const Case& k : cases) {
        if (k.video) {
            m().vshow1[k.side].FireMouseMove(0, 0, 5, 5);
        } else {
            m().Tou[k.side].FireMouseMove(0, 0, 5, 5);
        }
        EXPECT_TRUE(card().Visible());
        EXPECT_FLOAT_EQ(card().Left(), k.left) << k.video << " " << k.side;
        EXPECT_FLOAT_EQ(card().Top(), k.top) << k.video << " " << k.side;
        OverTable();
    }
}

TEST(CardSmall, TheOwnCardStandsHigherOnTheSmallLayout) {
    TableClient t({.screenWidth = 800, .screenHeight = 600});
    ASSERT_TRUE(t.connected);
    t.Dispatch(PlayerInfo(15, kAlice));
    MainForm& m = t.m();
    m.Tou[0].FireMouseMove(0, 0, 5, 5);
    EXPECT_FLOAT_EQ(t.c().Information.Top(), m.Pic1.Top() + m.Top() + 0.3f * m.Pic1.Height());
}

TEST_F(Card, ThePluginIsAskedForItsPopUpOnceUntilThePointerCrossesTheTable) {
    SeatOthers();
    PropsOf(c()).Prop_swicth = 1;
    test::RecordingPlugin& plugin = test::InstallPlugin(c());
    auto asked = [&] {
        return std::count_if(plugin.calls.begin(), plugin.calls.end(),
                             [](const std::string& s) { return s.rfind("ShowWqVideo", 0) == 0; });
    };
    // Over another player's video: the pop-up is asked for and the card shows all the same.
    m().vshow1[2].FireMouseMove(0, 0, 5, 5);
    EXPECT_EQ(plugin.calls.back(), "ShowWqVideo 2 show 0");
    EXPECT_TRUE(card().Visible());
    EXPECT_EQ(c().commands.PluginPopupSeat, 0);  // the plug-in did not open it
    // Over the own camera, again and again: no second request.
    for (int i = 0; i < 3; ++i)
        m().Proponeself.FireMouseMove(0, 0, 4, 4);
    EXPECT_EQ(asked(), 1);
    OverTable();
    plugin.popupOpens = true;
    m().Proponeself.FireMouseMove(0, 0, 4, 4);
    EXPECT_EQ(plugin.calls.back(), "ShowWqVideo 0 show 0");
    EXPECT_EQ(c().commands.PluginPopupSeat, 1);
    // The table closes the open pop-up, once.
    OverTable();
    EXPECT_EQ(plugin.calls.back(), "ShowWqVideo 0 close 0");
    OverTable();
    EXPECT_EQ(asked(), 3);
    EXPECT_EQ(c().commands.PluginPopupSeat, 0);
    // A pointer outside the video, or on its edge, asks nothing.
    m().vshow1[1].FireMouseMove(0, 0, 0, 5);
    EXPECT_EQ(asked(), 3);
}

TEST_F(Card, DoublingTooltipsShowTheFactorsWhileTheyApply) {
    m().lblDifen.SetCaption("8");
    m().lbwealth.SetCaption("50");
    m().imgBeishu.SetToolTipText("before");
    m().Imgwealth.SetToolTipText("before");
    m().imgBeishu.FireMouseMove(0, 0, 1, 1);
    m().lbwealth.FireMouseMove(0, 0, 1, 1);
    EXPECT_EQ(m().imgBeishu.ToolTipText(), "before");
    EXPECT_EQ(m().Imgwealth.ToolTipText(), "before");
    test::SetDiceDoubling(c());
    test::SetWealthMultiplier(c(), 50);
    m().lblDifen.FireMouseMove(0, 0, 1, 1);
    m().Imgwealth.FireMouseMove(0, 0, 1, 1);
    EXPECT_EQ(m().imgBeishu.ToolTipText(), "骰子加倍 ×8");
    EXPECT_EQ(m().lblDifen.ToolTipText(), "骰子加倍 ×8");
    EXPECT_EQ(m().Imgwealth.ToolTipText(), "财富加倍 ×50");
    EXPECT_EQ(m().lbwealth.ToolTipText(), "财富加倍 ×50");
}

class MouseOver : public TableTest {
  protected:
    std::string Look(const plat::Image& i) { return i.GetPicture().Source(); }
    std::string Gif(int id) { return ResourceLabel("GIF", id); }
    void OverTable() { m().Pic1.FireMouseMove(0, 0, 500, 400); }
};

TEST_F(MouseOver, TheTablePutsBackTheLitButtons) {
    struct Case {
        int16_t juNum, startEnabled;
        int entry;
    };
    // The start button's plain look: the start picture before the first hand while the start
    // is switched on, else the continue picture.
    const Case cases[] = {{0, -1, 4}, {1, -1, 6}, {0, 0, 6}};
    for (const Case& k : cases) {
        test::SetHandNumber(c(), k.juNum);
        test::SetStartEnabled(c(), k.startEnabled != 0);
        m().AnNiu[2].FireMouseMove(0, 0, 1, 1);
        m().AnNiu[7].FireMouseMove(0, 0, 1, 1);
        ASSERT_EQ(c().win.ButtonHover[7], -1);
        ASSERT_EQ(c().win.ButtonHover[2], 0);
        m().AnNiu[2].FireMouseMove(0, 0, 1, 1);
        OverTable();
        EXPECT_EQ(c().win.ButtonHover[2], 0);
        EXPECT_EQ(Look(m().AnNiu[2]), Gif(c().win.ButtonPictureIds[k.entry])) << k.entry;
        EXPECT_EQ(Look(m().AnNiu[7]), Gif(c().win.ButtonPictureIds[16]));
    }
}

TEST_F(MouseOver, TheTablePutsBackTheHighlightsAndTheVideoTip) {
    // The program has no pictures for the bank's and the imgKoupai pictures' looks: what counts
    // is that their highlights end.
    m().Bank.FireMouseMove(0, 0, 1, 1);
    ASSERT_EQ(c().win.BankHover, -1);
    m().imgKoupai[0].SetVisible(true);
    m().imgKoupai[1].FireMouseMove(0, 0, 1, 1);
    ASSERT_EQ(c().win.KoupaiHover[1], -1);
    test::SetCameraPresent(c(), true);
    m().Tiplbl.SetVisible(true);
    OverTable();
    EXPECT_EQ(c().win.BankHover, 0);
    EXPECT_EQ(c().win.KoupaiHover[1], 0);
    EXPECT_FALSE(m().Tiplbl.Visible());
    // Without a camera the tip is none of the table's business.
    test::SetCameraPresent(c(), false);
    m().Tiplbl.SetVisible(true);
    OverTable();
    EXPECT_TRUE(m().Tiplbl.Visible());
}

TEST_F(MouseOver, ARaisedTileGoesDownOnceThePointerLeavesItAndTheStripBelow) {
    SeatRecord& own = c().table.custom[0];
    test::EnableStartButton(c(), false);
    own.FirstConcealed = 4;
    own.ConcealedCount = 1;
    own.Slot[4].ImageIndex = 10;
    const float y0 = own.HandY;
    plat::Image& tile = m().MJ_Image[10];
    struct Case {
        float x, dy;
        bool lowered;
    };
    // The tile: left 500, 50 x 77, raised 10 above its row; its area reaches 10 below it.
    const Case cases[] = {
        {520, 70, false}, {520, 77, true}, {500, 70, true}, {549, 70, false}, {550, 70, true}};
    for (const Case& k : cases) {
        tile.Move(500, y0 - 10, 50, 77);
        m().Pic1.FireMouseMove(0, 0, k.x, y0 + k.dy);
        EXPECT_FLOAT_EQ(tile.Top(), k.lowered ? y0 : y0 - 10) << k.x << "," << k.dy;
        EXPECT_FLOAT_EQ(tile.Width(), 50);
    }
    // Between hands tiles are left as they are.
    tile.Move(500, y0 - 10, 50, 77);
    test::EnableStartButton(c());
    OverTable();
    EXPECT_FLOAT_EQ(tile.Top(), y0 - 10);
    // A concealed range that runs past the last slot is cut at it.
    test::EnableStartButton(c(), false);
    own.FirstConcealed = 18;
    own.ConcealedCount = 6;
    OverTable();
    EXPECT_EQ(own.ConcealedCount, 3);
}

TEST_F(MouseOver, WithNothingLitAMoveChangesNothing) {
    std::vector<std::string> looks;
    for (int i = 0; i <= 8; ++i)
        looks.push_back(Look(m().AnNiu[i]));
    std::string bank = Look(m().Bank);
    OverTable();
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(Look(m().AnNiu[i]), looks[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(Look(m().Bank), bank);
}

}  // namespace
