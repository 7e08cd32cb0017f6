// The chat history on a real X display under twm: once its lines no longer fit, its scroll bar
// shows, and xdotool dragging the thumb scrolls the history as a person does. Skipped without an
// X display, twm or xdotool; run as
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/dev/tests_window_sdl
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "chat/talk_form.h"
#include "client/client.h"
#include "connection/packet_format.h"
#include "platform/render/geometry.h"
#include "platform/render/list_scroll_bar.h"
#include "support/seating.h"
#include "table_on_x.h"
#include "window/main_form.h"

namespace {

using test::XDoTool;

class ChatHistoryOnX : public test::TableOnXTest {
  protected:
    void SetUp() override {
        if (std::string why = ShowWelcomedTable([&](Client&) { test::seated::SeatTable(*table_); });
            !why.empty()) {
            GTEST_SKIP() << why;
        }
    }

    // The history's scroll bar where it is drawn.
    plat::render::ListScrollBar Bar() { return BarOf(table_->c().Talk.Text1); }
};

TEST_F(ChatHistoryOnX, DraggingTheThumbScrollsTheHistory) {
    for (int i = 0; i < 20; ++i) {
        table_->Dispatch(
            test::Cmd(CmdChat).Seat(1).ChatText("爱丽丝&说道: 第" + std::to_string(i) + "句"));
    }
    Client& c = table_->c();
    plat::ListBox& history = c.Talk.Text1;
    const int last = history.ListCount() - 1;
    ASSERT_GE(last, 19);
    ClickOn(Main().AnNiu[1]);
    ASSERT_TRUE(TurnUntil([&] {
        SDL_Window* w = presenter_->WindowOf(c.Talk);
        return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);
    }));
    // The newest line on top; the bar shows the lines above, its thumb at the bottom.
    ASSERT_EQ(history.TopIndex(), last);
    const plat::render::ListScrollBar bar = Bar();
    ASSERT_TRUE(bar.shown);
    ASSERT_EQ(bar.thumb.y1, bar.track.y1);

    // The thumb taken in its middle and drawn half way up the track, then to its top.
    const test::WindowPixel grab{(bar.thumb.x0 + bar.thumb.x1) / 2,
                                 (bar.thumb.y0 + bar.thumb.y1) / 2};
    const int free = bar.track.Height() - bar.thumb.Height();
    PointAt(c.Talk, grab);
    ASSERT_TRUE(XDoTool("mousedown 1"));
    PointAt(c.Talk, {grab.x, grab.y - free / 2});
    EXPECT_TRUE(TurnUntil([&] {
        return history.TopIndex() >= last / 2 - 2 && history.TopIndex() <= last / 2 + 2;
    })) << "half way: "
        << history.TopIndex();
    PointAt(c.Talk, {grab.x, grab.y - free - 30});
    EXPECT_TRUE(TurnUntil([&] { return history.TopIndex() == 0; })) << history.TopIndex();
    ASSERT_TRUE(XDoTool("mouseup 1"));
    // No line was selected, and the window stays open.
    Turn();
    EXPECT_EQ(history.ListIndex(), -1);
    EXPECT_TRUE(c.Talk.Visible());
    EXPECT_EQ(Bar().thumb.y0, Bar().track.y0);
}

}  // namespace
