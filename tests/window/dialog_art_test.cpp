// The faces of the leave, other-exit and reconnect dialogs are dark, so that their pale yellow
// labels can be read; the countdown board carries its word in its left part, clear of the
// seconds drawn over its right part; the settings' switches look clickable in both states.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/render/headless_presenter.h"
#include "platform/render/png.h"
#include "support/screenshots.h"
#include "support/table_client.h"

namespace tablewin {
namespace {

using test::Stage;
using test::TableClient;

using test::Contrast;
using test::Luminance;
using test::MeanLuminance;

TEST(DialogArt, TheLeaveDialogsAreDarkBehindTheirPaleLabels) {
    TableClient t({.stage = Stage::Started});
    Client& c = t.c();
    const uint32_t labelColour = 0xFFFFFFC0u;  // (255, 255, 192)
    struct Dialog {
        const char* name;
        plat::Form& form;
        plat::Label& label;
    } dialogs[] = {{"frmExit", c.frmExit, c.frmExit.Label2},
                   {"frmOtherExit", c.frmOtherExit, c.frmOtherExit.Label1},
                   {"frmReconnect", c.frmReconnect, c.frmReconnect.lbReconnect}};
    for (Dialog& d : dialogs) {
        SCOPED_TRACE(d.name);
        d.form.Load();
        const plat::Bitmap* face = d.form.GetPicture().Get();
        ASSERT_TRUE(face);
        EXPECT_EQ(d.label.ForeColor(), plat::Rgb(255, 255, 192));
        EXPECT_GT(Contrast(MeanLuminance(*face), Luminance(labelColour)), 7.0);
    }
}

TEST(DialogArt, TheClockBoardsWordLeavesTheSecondsTheirPart) {
    TableClient t({.stage = Stage::Started});
    MainForm& m = t.m();
    const plat::Bitmap* board = m.Time_Img.GetPicture().Get();
    ASSERT_TRUE(board);
    // The seconds stand 48 pixels into the 81-pixel board: right of that only the board's face.
    const uint32_t face = board->At(board->width - 10, board->height / 2);
    int wordPixels = 0;
    for (int y = 8; y < board->height - 8; ++y) {
        for (int x = 0; x < board->width; ++x) {
            const uint32_t p = board->At(x, y);
            const bool word = ((p >> 8) & 255) > 200 && ((p >> 16) & 255) < 160;  // the green word
            if (!word) continue;
            ++wordPixels;
            EXPECT_LT(x, 47) << "the word reaches under the seconds at " << x << "," << y;
        }
    }
    EXPECT_GT(wordPixels, 20);
    EXPECT_EQ(face >> 24, 0xFFu);
}

// The colour most pixels of a rectangle of a frame have: a button's face.
uint32_t FaceColour(const plat::Bitmap& frame, const plat::render::Rect& r) {
    std::map<uint32_t, int> counts;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            ++counts[frame.At(x, y) & 0xFFFFFF];
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// A switch that is on shows 关闭 (a click turns the option off), one that is off 开启: both can
// be clicked, and neither wears a greyed-out face.
TEST(DialogArt, TheSettingsSwitchesLookClickableOnAndOff) {
    TableClient t({.stage = Stage::Started});
    Client& c = t.c();
    t.m().AnNiu[3].FireClick();
    ASSERT_TRUE(c.VosSet.Visible());
    c.VosSet.Command2[1].FireClick();  // the system sound off: its switch shows 开启
    plat::render::HeadlessPresenter presenter(*t.tc->app);
    const plat::Bitmap frame = presenter.GetCompositor().ComposeForm(c.VosSet);
    EXPECT_TRUE(plat::render::WritePng(frame, test::ScreenshotFile("settings-switches.png")));
    const uint32_t on = FaceColour(frame, plat::render::Locate(c.VosSet.Command2[0]).bounds);
    const uint32_t off = FaceColour(frame, plat::render::Locate(c.VosSet.Command2[1]).bounds);
    EXPECT_EQ(on, off) << std::hex << on << " " << off;
    const int r = (on >> 16) & 255, g = (on >> 8) & 255, b = on & 255;
    EXPECT_GT(std::max({r, g, b}) - std::min({r, g, b}), 60) << "a grey face reads as disabled";
}

}  // namespace
}  // namespace tablewin
