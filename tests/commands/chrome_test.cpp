// The skinned frame and the title bar, driven with the mouse as the presenter delivers it.
#include <gtest/gtest.h>

#include "chat/huifu_form.h"
#include "chat/talk_form.h"
#include "commands/chrome.h"
#include "commands/settings_form.h"
#include "platform/render/mouse_router.h"
#include "platform/render/text_painter.h"
#include "settlement/hero_form.h"
#include "settlement/score_form.h"
#include "support/table_client.h"
#include "window/main_form.h"
#include "window/skin_frame.h"
#include "window/state.h"

namespace tablewin {

using test::Stage;
using test::TableClient;

namespace {

// Sends pointer events in window pixels through the mouse router to a started client, then checks
// the positions and pictures of the title bar. Positions of controls are in twips, 15 to a pixel,
// so 120 and 300 twips of frame are 8 and 20 pixels. Of each title button's pictures, element 0 is
// the one on show, while 1, 2 and 3 hold the plain, highlighted and pressed looks it is compared
// with. Some handlers and the frame drawing are also called directly.
class Chrome : public ::testing::Test {
  protected:
    Chrome() : mouse(*t.tc->app, text) {}
    void Move(int x, int y) { mouse.Motion(t.m(), x, y, 0); }
    void Press(int x, int y, int button = plat::kLeftButton) {
        // Every press is given a time 1000 later than the one before, so no two presses carry the
        // same time.
        mouse.Press(t.m(), x, y, button, 0, clock += 1000);
    }
    void Release(int x, int y, int button = plat::kLeftButton) {
        mouse.Release(t.m(), x, y, button, 0);
    }
    const plat::Picture& Look(plat::ControlArray<plat::Image>& b, int k) {
        return b[k].GetPicture();
    }

    // Members are built in the order of declaration, and the router takes the client's app and the
    // text painter, so both must stay above it.
    TableClient t{{.stage = Stage::Started}};
    plat::render::TextPainter text;
    plat::render::MouseRouter mouse;
    int64_t clock = 0;
    // Window pixels over the two title-bar buttons, the gap between them and the drag strip.
    static constexpr int kMinX = 1008, kCloseX = 1026, kGapX = 1018, kButtonY = 10;
};

TEST_F(Chrome, FramedWindowPlacesTheTitleBar) {
    MainForm& m = t.m();
    EXPECT_FLOAT_EQ(m.Width(), 15600);
    // The table's 11520 plus 300 above and 120 below; the width is likewise 15360 plus 120 on
    // either side.
    EXPECT_FLOAT_EQ(m.Height(), 11940);
    EXPECT_FLOAT_EQ(m.Pic1.Left(), 120);
    EXPECT_FLOAT_EQ(m.Pic1.Top(), 300);
    EXPECT_FLOAT_EQ(m.Pic1.Width(), 15360);
    EXPECT_FLOAT_EQ(m.Pic1.Height(), 11520);
    // Counted back from the right edge: 15600 - 240 for the image - 70 of margin. The minimise
    // image lies a further 240 + 30 to the left, at 15020.
    EXPECT_FLOAT_EQ(m.ImgClose[0].Left(), 15290);
    EXPECT_FLOAT_EQ(m.ImgClose[0].Top(), 25);
    EXPECT_FLOAT_EQ(m.ImgMin[0].Left(), 15020);
    EXPECT_FLOAT_EQ(m.ImgMin[0].Top(), 25);
    EXPECT_FLOAT_EQ(m.LbMove.Left(), 290);
    EXPECT_FLOAT_EQ(m.LbMove.Top(), 0);
    // The drag strip fills the space from 290 up to the minimise image: 15020 - 290.
    EXPECT_FLOAT_EQ(m.LbMove.Width(), 14730);
    EXPECT_FLOAT_EQ(m.LbMove.Height(), 290);
    EXPECT_FLOAT_EQ(m.lcaption.Left(), 300);
    EXPECT_FLOAT_EQ(m.lcaption.Top(), 25);
    EXPECT_EQ(m.lcaption.ForeColor(), plat::Rgb(255, 255, 255));
    EXPECT_EQ(m.lcaption.Caption(), "岱澜麻将青砾");
    EXPECT_EQ(m.ImgIcon.GetPicture(), m.Icon);
    EXPECT_FLOAT_EQ(m.ImgIcon.Width(), 240);
    EXPECT_EQ(Look(m.ImgClose, 0), Look(m.ImgClose, 1));
    EXPECT_EQ(Look(m.ImgMin, 0), Look(m.ImgMin, 1));
    // The background is as large as the window in pixels: 15600 / 15 and 11940 / 15.
    EXPECT_EQ(m.GetPicture().WidthPx(), 1040);
    EXPECT_EQ(m.GetPicture().HeightPx(), 796);
}

TEST_F(Chrome, ASecondCallFollowsTheNewWidth) {
    MainForm& m = t.m();
    m.SetWidth(18000);
    // Must follow the change of width, which it reads to place the right-hand controls and size
    // the background, 18000 / 15 = 1200 pixels.
    DrawSkinFrame(t.c());
    EXPECT_FLOAT_EQ(m.ImgClose[0].Left(), 18000 - 240 - 70);
    EXPECT_FLOAT_EQ(m.ImgMin[0].Left(), 18000 - 240 - 70 - 240 - 30);
    EXPECT_FLOAT_EQ(m.LbMove.Width(), 18000 - 240 - 70 - 240 - 30 - 290);
    EXPECT_EQ(m.GetPicture().WidthPx(), 1200);
}

TEST_F(Chrome, TitleButtonsLightUpOnceAndGoBackOverTheGap) {
    MainForm& m = t.m();
    Move(kMinX, kButtonY);
    EXPECT_EQ(Look(m.ImgMin, 0), Look(m.ImgMin, 2));
    // 0 means that a title button is lit; it returns to -1 once the pointer reaches the
    // background.
    EXPECT_EQ(t.c().win.TitleButtonsIdle, 0);
    Move(kMinX + 2, kButtonY);
    EXPECT_EQ(Look(m.ImgMin, 0), Look(m.ImgMin, 2));
    // Passing to the close button crosses the window's background between the two.
    Move(kGapX, kButtonY);
    // The minimise image ends at 15020 + 240 = 15260 and the close image begins at 15290, so pixel
    // 1018, at 15270 twips, hits neither.
    EXPECT_EQ(Look(m.ImgMin, 0), Look(m.ImgMin, 1));
    EXPECT_EQ(t.c().win.TitleButtonsIdle, -1);
    Move(kCloseX, kButtonY);
    EXPECT_EQ(Look(m.ImgClose, 0), Look(m.ImgClose, 2));
    EXPECT_EQ(Look(m.ImgMin, 0), Look(m.ImgMin, 1));
    // Over the drag strip both are plain again and the pointer is the arrow.
    Move(500, kButtonY);
    EXPECT_EQ(Look(m.ImgClose, 0), Look(m.ImgClose, 1));
    EXPECT_EQ(m.LbMove.MousePointer(), kPointerArrow);
}

TEST_F(Chrome, PressingShowsThePressedThenTheHighlightedLook) {
    MainForm& m = t.m();
    Move(kCloseX, kButtonY);
    Press(kCloseX, kButtonY);
    EXPECT_EQ(Look(m.ImgClose, 0), Look(m.ImgClose, 3));
    Release(kCloseX, kButtonY);
    // The pointer is still over the button after the release, so it goes back to the highlighted
    // look and not to the plain one.
    EXPECT_EQ(Look(m.ImgClose, 0), Look(m.ImgClose, 2));
    EXPECT_NE(m.GetWindowState(), plat::WindowState::Minimized);
    Press(kCloseX, kButtonY, plat::kRightButton);
    // The pressed look comes with either mouse button.
    EXPECT_EQ(Look(m.ImgClose, 0), Look(m.ImgClose, 3));
    Release(kCloseX, kButtonY, plat::kRightButton);
}

TEST_F(Chrome, MinimiseButtonMinimisesTheWindow) {
    Press(kMinX, kButtonY);
    Release(kMinX, kButtonY);
    EXPECT_EQ(t.m().GetWindowState(), plat::WindowState::Minimized);
}

TEST_F(Chrome, OnlyTheLeftButtonOnTheStripStartsADrag) {
    Client& c = t.c();
    const std::vector<plat::Form*> popups = {&c.Talk, &c.huifu, &c.Score, &c.Hero, &c.VosSet};
    for (plat::Form* f : popups)
        f->Show();
    Press(500, kButtonY, plat::kRightButton);
    Release(500, kButtonY, plat::kRightButton);
    EXPECT_TRUE(c.Talk.Visible());
    EXPECT_NE(t.m().LbMove.MousePointer(), kPointerSizeAll);
    // The popups vanish and the pointer changes on the press itself, since the checks run before
    // the release.
    Press(500, kButtonY);
    for (plat::Form* f : popups)
        EXPECT_FALSE(f->Visible()) << f->Name();
    EXPECT_EQ(t.m().LbMove.MousePointer(), kPointerSizeAll);
    Release(500, kButtonY);
    // The arrow is checked after a further move over the strip, which sets it again once the
    // button is up.
    Move(501, kButtonY);
    EXPECT_EQ(t.m().LbMove.MousePointer(), kPointerArrow);
}

TEST_F(Chrome, BankAndKoupaiHighlightsSetTheirFlagsOnce) {
    Client& c = t.c();
    MainForm& m = t.m();
    const plat::Picture bank = m.Bank.GetPicture();
    // Over the bank button (699, 658 on the table, 8 and 20 pixels of frame before it).
    Move(8 + 710, 20 + 670);
    EXPECT_EQ(c.win.BankHover, -1);
    // The hover flag changes even though the picture stays the same, so the flag is what shows
    // that the handler ran.
    EXPECT_EQ(m.Bank.GetPicture(), bank);  // there is no picture 451
    // Over the banner beside it.
    Move(8 + 900, 20 + 660);
    EXPECT_EQ(c.win.BankHover, 0);
    EXPECT_EQ(m.Bank.GetPicture(), bank);
    imgKoupai_MouseMove(c, 1);
    EXPECT_EQ(c.win.KoupaiHover[1], -1);
    // Only the member that was named gets its flag; its neighbour stays at 0.
    EXPECT_EQ(c.win.KoupaiHover[0], 0);
    imgKoupai_MouseMove(c, 5);  // not a member: nothing happens
    EXPECT_EQ(c.win.KoupaiHover[0], 0);
}

TEST(ChromeWithoutFrame, ScreenOfDesignSizeHasNoFrame) {
    TableClient t({.stage = Stage::Started, .screenWidth = 1024, .screenHeight = 768});
    MainForm& m = t.m();
    // On a screen of exactly the table's size the window has no room for a border, so the table
    // starts at 0, 0 and the title pictures stay empty.
    EXPECT_FLOAT_EQ(m.Width(), 1024 * 15);
    EXPECT_FLOAT_EQ(m.Height(), 768 * 15);
    EXPECT_FLOAT_EQ(m.Pic1.Left(), 0);
    EXPECT_FLOAT_EQ(m.Pic1.Top(), 0);
    EXPECT_TRUE(m.ImgClose[0].GetPicture().Empty());
    EXPECT_TRUE(m.ImgMin[0].GetPicture().Empty());
    EXPECT_TRUE(m.GetPicture().Empty());
}

TEST(ChromeWithoutFrame, AWindowWithoutIconLeavesTheIconImageAlone) {
    // Stops before the window is loaded, so that the icon can be taken away first and Load called
    // by hand.
    TableClient t({.stage = Stage::Created});
    MainForm& m = t.m();
    m.Icon = {};
    // An unusual place and size, which would be overwritten if the frame code laid out the icon
    // image.
    m.ImgIcon.Move(7, 7, 70, 70);
    m.Load();
    EXPECT_TRUE(m.ImgIcon.GetPicture().Empty());
    EXPECT_FLOAT_EQ(m.ImgIcon.Left(), 7);
    EXPECT_FLOAT_EQ(m.ImgIcon.Width(), 70);
    // The rest of the title bar is still placed as usual without an icon.
    EXPECT_FLOAT_EQ(m.ImgClose[0].Left(), 15290);
}

}  // namespace
}  // namespace tablewin
