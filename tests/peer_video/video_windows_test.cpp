// The enlarged video windows at both screen scales: their load, the zoom steps (sizes, places,
// skins, buttons), the close button, the drag by the background, and the one zoom repaint timer
// they share; and the panels' repaint timers.
#include <gtest/gtest.h>

#include <array>

#include "client/client.h"
#include "peer_video_fixture.h"
#include "platform/render/headless_presenter.h"
#include "platform/render/png.h"
#include "platform/ui/presenter.h"
#include "session/leave.h"
#include "support/moving_presenter.h"
#include "support/screenshots.h"
#include "support/seating.h"
#include "video/peer_video.h"
#include "video/vcapshow/frame.h"
#include "video/vcapshow/pattern.h"
#include "video/video_windows.h"
#include "window/pictures.h"

namespace peer_video {
namespace {

using test::MovingPresenter;

// Sizes and places in the forms' own units, 15 to a pixel, at scale 1.0; ExpectStep multiplies
// them by the screen scale. The show fields are the video display inside the window.
struct Step {
    float width, height, showWidth, showHeight, showLeft, showTop;
    int skin;  // skin index at scale 1.0
};
// The display keeps 4:3 at each step: 2400 by 1800 is 160 by 120 pixels, 3840 by 2880 is 256 by
// 192, and 6000 by 4500 is 400 by 300.
constexpr Step kSmall{2625, 2070, 2400, 1800, 110, 230, 0};
constexpr Step kNormal{4140, 3225, 3840, 2880, 150, 240, 1};
constexpr Step kLarge{6510, 5115, 6000, 4500, 240, 480, 2};

// The window's place at a step: centred on the table and moved towards its seat; at the large
// step in the table's corner on its seat's side.
std::pair<float, float> Place(const MainForm& m, int window, float w, float h, bool large) {
    // All places are relative to the table's form, so its left and top must be added. The shifts
    // are fractions of the table's size, not of the window's.
    const float mw = m.Width(), mh = m.Height(), ml = m.Left(), mt = m.Top();
    const float x0 = ml + (mw - w) / 2, y0 = mt + (mh - h) / 2;
    if (window == 0)
        return large ? std::pair{ml + 0.05f * mw, mt + mh - h - 0.07f * mh}
                     : std::pair{x0 - 0.2f * mw, y0 + 0.2f * mh};
    if (window == 1)
        return large ? std::pair{ml + 0.05f * mw, mt + 0.07f * mh}
                     : std::pair{x0 - 0.2f * mw, y0 - 0.2f * mh};
    // Windows 2 and 3 share this branch: once zoomed, the top seat's window goes to the right just
    // like the right seat's.
    return large ? std::pair{ml + mw - w - 0.05f * mw, mt + 0.07f * mh}
                 : std::pair{x0 + 0.2f * mw, y0 - 0.2f * mh};
}

// Checks a window against a step, scaling widths and lefts by X and heights and tops by Y. Pass
// placed only after a zoom: a freshly opened window uses other offsets than Place.
void ExpectStep(Client& c, VideoWindow& w, const Step& s, bool placed) {
    const float sx = c.win.ScreenScaleX, sy = c.win.ScreenScaleY;
    EXPECT_FLOAT_EQ(w.Width(), s.width * sx);
    EXPECT_FLOAT_EQ(w.Height(), s.height * sy);
    EXPECT_FLOAT_EQ(w.vshow1.Width(), s.showWidth * sx);
    EXPECT_FLOAT_EQ(w.vshow1.Height(), s.showHeight * sy);
    EXPECT_FLOAT_EQ(w.vshow1.Left(), s.showLeft * sx);
    EXPECT_FLOAT_EQ(w.vshow1.Top(), s.showTop * sy);
    // A scaled-down screen has its own three skins right after the full-size ones: the normal step
    // is picture 871 at scale 1.0 and 874 below it.
    const int offset = sx < 1.0f ? 3 : 0;
    EXPECT_EQ(w.GetPicture().Source(), ResourceLabel("GIF", 870 + s.skin + offset));
    if (placed) {
        // Skin 2 belongs to kLarge alone, so it also serves as the test for the corner placement.
        auto [left, top] = Place(c.main, w.Number(), w.Width(), w.Height(), s.skin == 2);
        EXPECT_FLOAT_EQ(w.Left(), left);
        EXPECT_FLOAT_EQ(w.Top(), top);
    }
}

// Tests on this fixture bind no relay channels. Where one needs a frame it writes LastVideoFrame
// directly, which is what the repaint timers paint from.
class VideoWindowsTest : public PeerVideoTest {
  protected:
    VideoWindows& ws() { return VideoWindowsOf(c()); }
};

TEST_F(VideoWindowsTest, EachWindowOpensAtTheNormalStepTowardsItsSeatAndTheIconClosesIt) {
    // Opening shifts windows 1 and 3 by a quarter of the table's width and window 2 not sideways
    // at all, while a zoom moves all of them by a fifth. That is why ExpectStep is told not to
    // check the place here.
    const std::array<std::array<float, 2>, 4> offsets = {
        {{-0.2f, 0.2f}, {-0.25f, -0.2f}, {0, -0.2f}, {0.25f, -0.2f}}};
    // The enlarge icon of seat k is ImCmd 4k + 1.
    const std::array<int, 4> icons = {1, 5, 9, 13};
    const MainForm& mm = m();
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        m().ImCmd[icons[static_cast<size_t>(k)]].FireClick();
        VideoWindow& w = ws().Window(k);
        ASSERT_TRUE(w.Visible());
        EXPECT_TRUE(w.Topmost());
        ExpectStep(c(), w, kNormal, false);
        const auto& off = offsets[static_cast<size_t>(k)];
        EXPECT_FLOAT_EQ(w.Left(), mm.Left() + (mm.Width() - w.Width()) / 2 + off[0] * mm.Width());
        EXPECT_FLOAT_EQ(w.Top(), mm.Top() + (mm.Height() - w.Height()) / 2 + off[1] * mm.Height());
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(w.ImgCmd[i].Width(), 225);
            EXPECT_FLOAT_EQ(w.ImgCmd[i].Height(), 240);
            // Buttons run from right to left with half a button between them: 3765, 3427.5 and
            // 3090. These differ from the lefts a zoom back to the normal step gives, which the
            // next test checks.
            EXPECT_FLOAT_EQ(w.ImgCmd[i].Left(), 4140 - 150 - (i + 1) * 225 - 0.5f * i * 225);
            EXPECT_EQ(w.ImgCmd[i].GetPicture().Source(), ResourceLabel("GIF", 860 + i));
        }
        EXPECT_EQ(w.ImgCmd[0].ToolTipText(), k == 0 ? "关闭" : "");
        EXPECT_EQ(v().ZoomedVideoWindow, k);
        EXPECT_TRUE(ws().Timer_Zoom.Enabled());
        // The same icon toggles. Closing unloads the window rather than hiding it, so the next
        // opening starts afresh.
        m().ImCmd[icons[static_cast<size_t>(k)]].FireClick();
        EXPECT_FALSE(w.Loaded());
    }
}

TEST_F(VideoWindowsTest, TheZoomButtonsStepThroughTheThreeSizesAndNoFurther) {
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ToggleVideoWindow(c(), k);
        VideoWindow& w = ws().Window(k);
        struct Click {
            int button;
            const Step* step;
            float buttonWidth, buttonHeight;
        };
        // Starting from the normal step, the list clicks once more at each end, where the step
        // must stay put. The buttons scale with it: two thirds of 225 by 240 at the small step,
        // one and a half times at the large.
        const Click clicks[] = {{2, &kSmall, 150, 160},   {1, &kNormal, 225, 240},
                                {1, &kLarge, 337.5, 360}, {1, &kLarge, 337.5, 360},
                                {2, &kNormal, 225, 240},  {2, &kSmall, 150, 160},
                                {2, &kSmall, 150, 160}};
        for (const Click& z : clicks) {
            w.ImgCmd[z.button].FireClick();
            ExpectStep(c(), w, *z.step, true);
            for (int i = 0; i < 3; ++i) {
                EXPECT_FLOAT_EQ(w.ImgCmd[i].Width(), z.buttonWidth) << i;
                EXPECT_FLOAT_EQ(w.ImgCmd[i].Height(), z.buttonHeight) << i;
            }
            // The normal step has fixed lefts, with gaps that follow no formula. The other two
            // count from the window's right edge: at the large step 6510 - 337.5 - 150 = 6022.5
            // for the first button, then 6022.5 - 337.5 - 60 = 5625 for the second.
            if (z.step == &kNormal) {
                EXPECT_FLOAT_EQ(w.ImgCmd[0].Left(), 3750);
                EXPECT_FLOAT_EQ(w.ImgCmd[1].Left(), 3380);
                EXPECT_FLOAT_EQ(w.ImgCmd[2].Left(), 3000);
            } else {
                const float margin = z.step == &kSmall ? 80 : 150;
                EXPECT_FLOAT_EQ(w.ImgCmd[0].Left(), w.Width() - z.buttonWidth - margin);
                EXPECT_FLOAT_EQ(w.ImgCmd[1].Left(), w.ImgCmd[0].Left() - z.buttonWidth - 60);
                EXPECT_FLOAT_EQ(w.ImgCmd[0].Top(), z.step == &kSmall ? 30 : 80);
            }
        }
        // A window hidden at the large step comes back at it; one closed there opens normal.
        w.ImgCmd[1].FireClick();
        // The click list ended at the small step, so it takes two clicks to reach the large one.
        w.ImgCmd[1].FireClick();
        HideVideoWindow(c(), k);
        // On a hidden window the toggle shows it again instead of closing it, and its step
        // survives because it was never unloaded.
        ToggleVideoWindow(c(), k);
        EXPECT_FLOAT_EQ(w.Width(), kLarge.width);
        w.ImgCmd[0].FireClick();
        EXPECT_FALSE(w.Loaded());
        ToggleVideoWindow(c(), k);
        ExpectStep(c(), w, kNormal, false);
        ToggleVideoWindow(c(), k);
    }
}

// Uses its own client instead of the fixture, because the scale must come from a smaller screen.
TEST(VideoWindowsSmall, OnASmallScreenTheStepsAndSkinsAreScaled) {
    test::TableClient t({.screenWidth = 800, .screenHeight = 600});
    ASSERT_TRUE(t.connected);
    Client& c = t.c();
    // Without a scale below 1 the checks would pass on the full-size skins and prove nothing, so
    // the test stops here.
    ASSERT_LT(c.win.ScreenScaleX, 1.0f);
    ToggleVideoWindow(c, 1);
    VideoWindow& w = VideoWindowsOf(c).frm_Remote1;
    ExpectStep(c, w, kNormal, false);
    EXPECT_FLOAT_EQ(w.ImgCmd[0].Width(), 225 * c.win.ScreenScaleX);
    EXPECT_FLOAT_EQ(w.ImgCmd[0].Height(), 240 * c.win.ScreenScaleY);
    w.ImgCmd[1].FireClick();
    ExpectStep(c, w, kLarge, true);
    // From the large step two clicks are needed, through normal to small.
    w.ImgCmd[2].FireClick();
    w.ImgCmd[2].FireClick();
    ExpectStep(c, w, kSmall, true);
    EXPECT_FLOAT_EQ(w.ImgCmd[0].Left(), w.Width() - w.ImgCmd[0].Width() - 80 * c.win.ScreenScaleX);
}

TEST_F(VideoWindowsTest, OnlyTheWindowOpenedOrZoomedLastIsRepaintedFromItsSeatsLastFrame) {
    v().LastVideoFrame[1] = {1};
    v().LastVideoFrame[2] = {2};
    ToggleVideoWindow(c(), 1);
    // Too short for window 1's repaint to have come. Opening window 2 then takes over the shared
    // timer, so window 1 stays empty although its seat has a frame waiting.
    world.Advance(50);
    ToggleVideoWindow(c(), 2);
    world.Advance(120);
    EXPECT_TRUE(ws().frm_Remote1.vshow1.Frame().empty());
    EXPECT_EQ(ws().frm_Remote2.vshow1.Frame(), (std::vector<uint8_t>{2}));
    EXPECT_FALSE(ws().Timer_Zoom.Enabled());
    // A zoom repaints too.
    v().LastVideoFrame[1] = {3};
    // Window 2 was opened last, but zooming window 1 makes it the timer's target again. The new
    // frame {3} shows that the repaint reads the seat's frame when it runs.
    ws().frm_Remote1.ImgCmd[1].FireClick();
    world.Advance(120);
    EXPECT_EQ(ws().frm_Remote1.vshow1.Frame(), (std::vector<uint8_t>{3}));
    // A window closed before its repaint stays closed.
    ToggleVideoWindow(c(), 3);
    world.Advance(50);
    ToggleVideoWindow(c(), 3);
    world.Advance(120);
    EXPECT_FALSE(ws().frm_Remote3.Loaded());
    EXPECT_FALSE(ws().frm_Remote3.Visible());
}

TEST_F(VideoWindowsTest, AnOpenWindowShowsItsSkinItsButtonsAndTheSeatsLastFrame) {
    std::vector<uint8_t> frame = vcapshow::BlankFrame();
    vcapshow::DrawPattern(7, {.tint = 0xFFFFFF, .label = "ALICE"}, frame);
    v().LastVideoFrame[2] = frame;
    ToggleVideoWindow(c(), 2);
    // Lets the zoom repaint run first; until then the display holds no frame to compose.
    world.Advance(120);
    plat::render::HeadlessPresenter presenter(*tc->app);
    VideoWindow& w = ws().frm_Remote2;
    for (int step = 0; step < 2; ++step) {
        const plat::Bitmap shot = presenter.GetCompositor().ComposeForm(w);
        EXPECT_TRUE(plat::render::WritePng(
            shot, test::ScreenshotFile(step == 0 ? "video-window-normal.png"
                                                 : "video-window-large.png")));
        // An assertion, since the pixel reads below rely on the bitmap having the window's size.
        ASSERT_EQ(shot.width, w.WidthPx());
        // The video fills its area: the pattern's colours stand where the display is.
        const auto at = [&](float left, float top) {
            return shot.At(static_cast<int>((w.vshow1.Left() + left) / 15),
                           static_cast<int>((w.vshow1.Top() + top) / 15));
        };
        // Compares a point two pixels inside the display's corner with one at the middle of the
        // same row: at the normal step x = (150 + 30) / 15 = 12 against (150 + 1920) / 15 = 138. A
        // display left in one colour would give equal values.
        EXPECT_NE(at(30, 30), at(w.vshow1.Width() / 2, 30));
        // Brings the window to the large step for the second pass; the click after that pass
        // changes nothing.
        w.ImgCmd[1].FireClick();
        world.Advance(120);
    }
}

TEST_F(VideoWindowsTest, OnlyALeftPressOnTheBackgroundDragsTheWindow) {
    MovingPresenter presenter;
    tc->app->SetPresenter(&presenter);
    ToggleVideoWindow(c(), 3);
    VideoWindow& w = ws().frm_Remote3;
    // The right press comes first, while the list is still empty, so the single entry expected
    // later can only be the left press's.
    w.OnMouseDown(plat::kRightButton, 0, 10, 10);
    EXPECT_TRUE(presenter.moved.empty());
    w.OnMouseDown(plat::kLeftButton, 0, 10, 10);
    EXPECT_EQ(presenter.moved, (std::vector<std::string>{"frm_Remote3"}));
    // The presenter is a local that dies before the fixture does, so the app must let go of it
    // here. Keep the checks above non-fatal: an ASSERT would return early and skip this.
    tc->app->SetPresenter(nullptr);
}

TEST_F(VideoWindowsTest, APanelRepaintPaintsOnlyWhileItsStripIsShown) {
    v().LastVideoFrame[3] = {4};
    m().PicLocal[3].SetVisible(true);
    ArmPanelRepaint(c(), 3);
    world.Advance(40);
    EXPECT_EQ(m().vshow1[3].Frame(), (std::vector<uint8_t>{4}));
    v().LastVideoFrame[3] = {5};
    ArmPanelRepaint(c(), 3);
    // Hidden after arming: what counts is whether the strip is shown when the timer fires, 30 ms
    // on. The panel therefore keeps {4} while {5} waits.
    m().PicLocal[3].SetVisible(false);
    world.Advance(40);
    EXPECT_EQ(m().vshow1[3].Frame(), (std::vector<uint8_t>{4}));
}

TEST_F(VideoWindowsTest, MinimisingTheTableClosesTheOpenWindowsAndVideoOffHidesThemAll) {
    for (int k = 0; k < 4; ++k)
        ToggleVideoWindow(c(), k);
    c().video->SwitchOff();
    for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(ws().Window(k).Visible()) << k;
        EXPECT_TRUE(ws().Window(k).Loaded()) << k;
    }
    // Shows one of the four hidden windows again, so that minimising meets both kinds: it unloads
    // the open one and leaves a hidden one loaded.
    ToggleVideoWindow(c(), 2);
    m().SetWindowState(plat::WindowState::Minimized);
    EXPECT_FALSE(ws().frm_Remote2.Loaded());
    EXPECT_TRUE(ws().frm_Remote1.Loaded());
}

// A seat-bit player information closes the three remote windows, open or hidden, whatever their
// step; each opens again at the normal step. The own window stays as it was.
TEST_F(VideoWindowsTest, TheSeatsAnnouncedCloseTheRemoteWindowsSoTheyReopenAtTheNormalStep) {
    for (int k = 0; k < 4; ++k)
        ToggleVideoWindow(c(), k);
    // All go to the large step, because a window that was merely hidden would come back at it;
    // reopening at the normal step proves a real unload.
    for (int k = 0; k < 4; ++k)
        ZoomIn(c(), ws().Window(k));
    HideVideoWindow(c(), 3);  // hidden at the large step, still loaded
    ASSERT_TRUE(ws().frm_Remote3.Loaded());
    c().table.custom[0].SeatBit = 4;
    Dispatch(test::PlayerInfo(8, test::seated::kCarol));
    for (int k = 1; k <= 3; ++k)
        EXPECT_FALSE(ws().Window(k).Loaded()) << k;
    EXPECT_TRUE(ws().frm_Local.Visible());
    ExpectStep(c(), ws().frm_Local, kLarge, false);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        m().ImCmd[4 * k + 1].FireClick();
        // Had the window still been open, the icon's click would have closed it, so being visible
        // also confirms the earlier close.
        ASSERT_TRUE(ws().Window(k).Visible());
        ExpectStep(c(), ws().Window(k), kNormal, false);
    }
}

TEST_F(VideoWindowsTest, LeavingTheTableClosesTheRemoteWindowsAndClosingTheTableAllFour) {
    for (int k = 0; k < 4; ++k)
        ToggleVideoWindow(c(), k);
    LeaveTable(c());
    EXPECT_TRUE(ws().frm_Local.Visible());
    for (int k = 1; k < 4; ++k)
        EXPECT_FALSE(ws().Window(k).Loaded()) << k;
    // The remote windows are opened again so that closing the table has all four to unload.
    for (int k = 1; k < 4; ++k)
        ToggleVideoWindow(c(), k);
    // Closing the table can end the program by an exception; it is caught so that the windows can
    // still be examined afterwards.
    try {
        m().Deliver(plat::kWmClose, 0, 0);
    } catch (const plat::ProgramEnded&) {
    }
    EXPECT_TRUE(Ended());
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(ws().Window(k).Loaded()) << k;
}

}  // namespace
}  // namespace peer_video
