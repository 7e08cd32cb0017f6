// The faces of the leave, other-exit and reconnect dialogs are dark, so that their pale yellow
// labels can be read; the countdown board carries its word in its left part, clear of the
// seconds drawn over its right part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/table_client.h"

namespace tablewin {
namespace {

using test::Stage;
using test::TableClient;

// Relative luminance of a colour (0 black, 1 white).
double Luminance(uint32_t argb) {
    auto channel = [](uint32_t v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((argb >> 16) & 255) + 0.7152 * channel((argb >> 8) & 255) +
           0.0722 * channel(argb & 255);
}

double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The mean luminance of a picture's opaque pixels.
double MeanLuminance(const plat::Bitmap& b) {
    double sum = 0;
    int n = 0;
    for (uint32_t p : b.pixels) {
        if ((p >> 24) == 0) continue;
        sum += Luminance(p);
        ++n;
    }
    return n ? sum / n : 0;
}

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

}  // namespace
}  // namespace tablewin
