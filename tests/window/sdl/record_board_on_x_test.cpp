// The record board on a real X display under twm, after forty hands: its hand numbers and its
// four columns of scores scroll as one table by the one bar, dragged and turned with xdotool as
// a person does, and a double-click opens the hand of the line clicked. Skipped without an X
// display, twm or xdotool; run as
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/dev/tests_window_sdl
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/client.h"
#include "platform/core/text.h"
#include "platform/render/geometry.h"
#include "platform/render/list_scroll_bar.h"
#include "platform/render/text_painter.h"
#include "settlement/hero_form.h"
#include "settlement/score_form.h"
#include "settlement/settlement_fixture.h"
#include "support/staging.h"
#include "table_on_x.h"
#include "window/main_form.h"

namespace {

using test::WindowPixel;
using test::XDoTool;

class RecordBoardOnX : public test::TableOnXTest {
  protected:
    void SetUp() override {
        if (std::string why =
                ShowWelcomedTable([](Client& c) { test::SetSeatBits(c, settle::kSeatBits); });
            !why.empty()) {
            GTEST_SKIP() << why;
        }
    }

    HeroForm& Hero() { return table_->c().Hero; }
    bool Shows(const plat::Form& form) {
        SDL_Window* w = presenter_->WindowOf(form);
        return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);
    }
    // The rightmost column's bar where it is drawn.
    plat::render::ListScrollBar Bar() { return BarOf(Hero().Grade[3]); }
    // The top index of the hand numbers and of the four columns.
    std::vector<int> Tops() {
        HeroForm& h = Hero();
        return {h.Num.TopIndex(), h.Grade[0].TopIndex(), h.Grade[1].TopIndex(),
                h.Grade[2].TopIndex(), h.Grade[3].TopIndex()};
    }
    bool AllAt(int top) {
        return TurnUntil([&] { return Tops() == std::vector<int>(5, top); });
    }
    // The middle of a shown row of a list.
    WindowPixel Line(const plat::ListBox& list, int row) {
        const plat::render::Rect r = plat::render::Locate(list).bounds;
        const int lh = text_.LineHeight(list.GetFont());
        return {r.x0 + 10, r.y0 + (row - list.TopIndex()) * lh + lh / 2};
    }
};

TEST_F(RecordBoardOnX, ItsColumnsScrollAsOneAndADoubleClickOpensTheHandOfTheLine) {
    Client& c = table_->c();
    settle::SettleHands(c, 40);
    c.Score.Hide();
    HeroForm& h = Hero();
    ClickOn(Main().AnNiu[6]);
    ASSERT_TRUE(TurnUntil([&] { return Shows(h); }));
    const plat::render::ListScrollBar bar = Bar();
    ASSERT_TRUE(bar.shown);
    ASSERT_EQ(Tops(), std::vector<int>(5, 0));
    const int last = bar.lastTop;

    // The thumb taken in its middle and drawn half way down the track.
    const WindowPixel grab{(bar.thumb.x0 + bar.thumb.x1) / 2, (bar.thumb.y0 + bar.thumb.y1) / 2};
    const int free = bar.track.Height() - bar.thumb.Height();
    PointAt(h, grab);
    ASSERT_TRUE(XDoTool("mousedown 1"));
    PointAt(h, {grab.x, grab.y + free / 2});
    EXPECT_TRUE(TurnUntil([&] {
        const std::vector<int> t = Tops();
        return t == std::vector<int>(5, t[4]) && t[4] >= last / 2 - 1 && t[4] <= last / 2 + 1;
    })) << "half way: "
        << testing::PrintToString(Tops());
    ASSERT_TRUE(XDoTool("mouseup 1"));
    Turn();
    const int dropped = Tops()[4];

    // The wheel over the hand numbers, turned away from the user: three rows up, every column.
    PointAt(h, Line(h.Num, dropped + 1));
    ASSERT_TRUE(XDoTool("click 4"));
    EXPECT_TRUE(AllAt(dropped - 3)) << testing::PrintToString(Tops());
    // The down arrow: a row down.
    PointAt(h, {(bar.down.x0 + bar.down.x1) / 2, (bar.down.y0 + bar.down.y1) / 2});
    ASSERT_TRUE(XDoTool("click 1"));
    EXPECT_TRUE(AllAt(dropped - 2)) << testing::PrintToString(Tops());

    // The third line shown, double-clicked in the second column: the result board shows the
    // hand whose number and amounts stand on that line.
    const int line = dropped;
    PointAt(h, Line(h.Grade[1], line));
    ASSERT_TRUE(XDoTool("click --repeat 2 --delay 80 1"));
    ASSERT_TRUE(TurnUntil([&] { return Shows(c.Score); }));
    EXPECT_EQ(plat::Trim(h.Num.List(line)), std::to_string(line + 1));
    EXPECT_EQ(h.Grade[1].ListIndex(), line);
    EXPECT_EQ(c.Score.State[4].Items(),
              std::vector<std::string>{"最终分：" + std::to_string(10 * (line + 1)) + "金币"});
    EXPECT_EQ(Tops(), std::vector<int>(5, dropped - 2));
}

}  // namespace
