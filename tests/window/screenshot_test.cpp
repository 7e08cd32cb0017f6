// Pictures of the table window as the headless client draws them, at three screen sizes,
// checked against the control model.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/compositor.h"
#include "platform/render/geometry.h"
#include "platform/render/headless_presenter.h"
#include "platform/render/png.h"
#include "platform/render/text_painter.h"
#include "settlement/settlement.h"
#include "support/screenshots.h"
#include "support/staging.h"
#include "support/table_client.h"
#include "window/pictures.h"

namespace tablewin {

using test::Stage;
using test::TableClient;

namespace {

using plat::render::Rect;

struct Screen {
    int width, height;
    int windowWidth, windowHeight;
    bool framed;
};

const Screen kScreens[] = {
    {1280, 1024, 1040, 796, true},
    {1024, 768, 1024, 768, false},
    {800, 600, 800, 600, false},
};

// One file per test, kept in the build folder to look at; tests may run side by side.
std::filesystem::path ShotPath(const Screen& s) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->name());
    name = name.substr(0, name.find('/'));
    return test::ScreenshotFile("table-" + std::to_string(s.width) + "x" +
                                std::to_string(s.height) + "-" + name + ".png");
}

class Screenshot : public ::testing::TestWithParam<Screen> {
  protected:
    Screenshot()
        : t({.stage = Stage::Started,
             .screenWidth = GetParam().width,
             .screenHeight = GetParam().height}),
          presenter(*t.tc->app) {}

    void SetUp() override {
        // What the table shows once players are seated: heads, names, coins and levels.
        Client& c = t.c();
        const char* names[] = {"player1", "东邻", "对家", "西邻"};
        for (int side = 0; side < 4; ++side) {
            LoadGifResource(c, c.win.AvatarPictureIds[side * 4], "GIF", t.m().Tou[side]);
            t.m().Nid[side].SetCaption(names[side]);
            t.m().Cash[side].SetCaption("金币: 12000");
            t.m().Level[side].SetCaption("等级: 雀士");
        }
        ASSERT_TRUE(presenter.Screenshot(ShotPath(GetParam())));
        auto png = plat::render::ReadPng(ShotPath(GetParam()));
        ASSERT_TRUE(png);
        shot = std::move(*png);
    }

    // Where hiding a control changes the picture, against where the model puts it. Compared
    // with the picture just before, since hiding a control can move the focus.
    void ExpectDrawnOnlyInside(plat::Control& c, const std::string& what) {
        EXPECT_TRUE(test::DrawsOnlyInside(presenter.GetCompositor(), t.m(), c)) << what;
    }

    TableClient t;
    plat::render::HeadlessPresenter presenter;
    plat::Bitmap shot;
};

TEST_P(Screenshot, WindowHasTheSizeOfItsScreen) {
    EXPECT_EQ(shot.width, GetParam().windowWidth);
    EXPECT_EQ(shot.height, GetParam().windowHeight);
}

TEST_P(Screenshot, SkinFramesTheTableOnlyWhenThereIsRoom) {
    const plat::Bitmap* skin = t.m().Skin.GetPicture().Get();
    ASSERT_TRUE(skin);
    ASSERT_EQ(skin->width, 46);
    ASSERT_EQ(skin->height, 220);
    auto rgb = [](uint32_t p) { return p & 0xFFFFFF; };
    if (!GetParam().framed) {
        // The table's own background fills the window's corner.
        EXPECT_NE(rgb(shot.At(3, 3)), rgb(skin->At(3, 3)));
        return;
    }
    // Top band (20 rows) stretched from the skin's columns 8-15, sides 8 pixels, bottom 8 rows,
    // away from the title-bar controls.
    for (int y : {1, 5, 12, 18})
        EXPECT_EQ(rgb(shot.At(600, y)), rgb(skin->At(10, y))) << "top row " << y;
    for (int x : {1, 3, 6})
        EXPECT_EQ(rgb(shot.At(x, 400)), rgb(skin->At(x, 100))) << "left column " << x;
    for (int x : {1, 3, 6})
        EXPECT_EQ(rgb(shot.At(1032 + x, 400)), rgb(skin->At(38 + x, 100))) << "right column " << x;
    for (int y : {1, 4, 6})
        EXPECT_EQ(rgb(shot.At(500, 788 + y)), rgb(skin->At(10, 212 + y))) << "bottom row " << y;
    // The table itself starts at (8, 20).
    const plat::Bitmap* table = t.m().Pic1.GetPicture().Get();
    ASSERT_TRUE(table);
    EXPECT_EQ(rgb(shot.At(8 + 500, 20 + 400)), rgb(table->At(500, 400)));
}

TEST_P(Screenshot, HeadsLabelsButtonsAndMessageLinesDrawWhereTheLayoutPutsThem) {
    MainForm& m = t.m();
    for (int side = 0; side < 4; ++side) {
        ExpectDrawnOnlyInside(m.Tou[side], "Tou(" + std::to_string(side) + ")");
        ExpectDrawnOnlyInside(m.Nid[side], "Nid(" + std::to_string(side) + ")");
    }
    for (int k = 0; k <= 8; ++k)
        ExpectDrawnOnlyInside(m.AnNiu[k], "AnNiu(" + std::to_string(k) + ")");
    ExpectDrawnOnlyInside(m.Sysmsg[0], "Sysmsg(0)");
    ExpectDrawnOnlyInside(m.Sysmsg[1], "Sysmsg(1)");
    ExpectDrawnOnlyInside(m.Bank, "Bank");
    ExpectDrawnOnlyInside(m.Bird, "Bird");
    ExpectDrawnOnlyInside(m.Chat, "Chat");
    ExpectDrawnOnlyInside(m.Location, "Location");
    if (GetParam().framed) {
        ExpectDrawnOnlyInside(m.ImgMin[0], "ImgMin(0)");
        ExpectDrawnOnlyInside(m.ImgClose[0], "ImgClose(0)");
        ExpectDrawnOnlyInside(m.lcaption, "lcaption");
    }
}

TEST_P(Screenshot, ButtonsShowTheirPicturesAtTheirOwnSize) {
    MainForm& m = t.m();
    for (int k = 0; k <= 8; ++k) {
        const plat::Bitmap* pic = m.AnNiu[k].GetPicture().Get();
        ASSERT_TRUE(pic) << k;
        Rect r = plat::render::Locate(m.AnNiu[k]).bounds;
        EXPECT_EQ(r.Width(), pic->width) << k;
        EXPECT_EQ(r.Height(), pic->height) << k;
        int cx = pic->width / 2, cy = pic->height / 2;
        EXPECT_EQ(shot.At(r.x0 + cx, r.y0 + cy) & 0xFFFFFF, pic->At(cx, cy) & 0xFFFFFF) << k;
    }
}

// A settled hand on the result board: a self-drawn win with patterns, flowers and a gang.
void SettleAHand(Client& c) {
    const char* names[] = {"player1", "东邻", "对家", "西邻"};
    for (int side = 0; side < 4; ++side) {
        test::SetRoundSeat(c, side, names[side], std::to_string(4 * side));
        test::SetCoins(c, side, 12000);
        test::SetHandAmount(c, side, side == 1 ? 2400 : -800);
        test::SetSettlementField(c, side, BaseStake, 500);
        test::SetSettlementField(c, side, AmountUnit, 1);
        test::SetSettlementField(c, side, ScoreBytes, side == 1 ? 0x60 : 0x20);
        test::SetSettlementField(c, side, ScoreBytes + 1, side == 1 ? 0x09 : 0x03);
        test::SetSettlementField(c, side, ScoreSign, side == 1 ? 0 : 2);
    }
    const std::pair<int, int32_t> winner[] = {
        {HuPattern, 3},   {WinWay, 2},      {HandOpenness, 2}, {SuitKind, 2},
        {HardFlowers, 3}, {FlowerGangs, 1}, {DealerAndCap, 3}, {TotalFlowersLow, 212}};
    for (const auto& [field, value] : winner)
        test::SetSettlementField(c, 1, field, value);
    test::SetSettlementField(c, 2, ConcealedGangs, 1);
    test::AddGang(c, 0x15, 2, 3);
    test::SetWinner(c, 1);
    test::SetHandNumber(c, 1);
    test::SetDiceDoubling(c);
    c.main.lblDifen.SetCaption("2");
    ShowSettlement(c);
}

// The right end of the dark ink in a band of rows of a picture, -1 when there is none.
int InkRight(const plat::Bitmap& shot, const Rect& band) {
    int right = -1;
    for (int y = band.y0; y < band.y1; ++y)
        for (int x = band.x0; x < band.x1; ++x) {
            uint32_t p = shot.At(x, y);
            if (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) < 200) right = std::max(right, x);
        }
    return right;
}

TEST_P(Screenshot, TheResultBoardShowsItsLinesWholeAndInColumns) {
    Client& c = t.c();
    SettleAHand(c);
    ScoreForm& score = c.Score;
    ASSERT_TRUE(score.Visible());
    const Screen& screen = GetParam();
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    std::filesystem::path path = test::ScreenshotFile("result-board-" + size + ".png");
    ASSERT_TRUE(presenter.GetScreenshots().Window(score, path));
    auto png = plat::render::ReadPng(path);
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width, 640);
    ASSERT_EQ(png->height, 480);

    // The winner's list shows every line of its board down to the final score, one whole row
    // each.
    const plat::ListBox& list = score.State[1];
    plat::render::TextPainter text;
    const int row = text.LineHeight(list.GetFont());
    const Rect box = plat::render::Locate(list).bounds;
    ASSERT_LE(list.ListCount() * row, box.Height());
    auto band = [&](int i) {
        return Rect{box.x0, box.y0 + i * row, box.x1, box.y0 + (i + 1) * row};
    };
    EXPECT_GE(InkRight(*png, band(list.ListCount() - 1)), box.x0) << "the final score";
    EXPECT_EQ(InkRight(*png, Rect{box.x0, box.y0 + list.ListCount() * row, box.x1, box.y1}), -1);
    // The blanks of the breakdown line its flowers up in one column (to the pixel that bold
    // type adds to each character).
    const std::vector<std::string>& items = list.Items();
    int column = -1;
    for (const char* line :
         {" 七  对       60花", " 跑  20       20花", " 清一色       60花", " 门  清       20花"}) {
        auto at = std::find(items.begin(), items.end(), line);
        ASSERT_NE(at, items.end()) << line;
        int end = InkRight(*png, band(static_cast<int>(at - items.begin())));
        if (column < 0) column = end;
        EXPECT_NEAR(end, column, 1) << line;
    }

    // The record board with the hand, for a person to look at.
    c.Hero.Show();
    EXPECT_TRUE(presenter.GetScreenshots().Window(
        c.Hero, test::ScreenshotFile("record-board-" + size + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Screens, Screenshot, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace tablewin
